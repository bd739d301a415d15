#pragma once

#include "registers/recorddialog.h"

class PoliciesWidget;
class QTabWidget;
class Tfdb;

// The vehicle dialog; it keeps the page last shown.
class Tdauta : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tdauta(Tfdb &fdb, QWidget *parent = nullptr);

    // Shows the dialog modally for adauta's current row, its policies included.
    void showForCurrentVehicle();
    // Makes "Ubezpieczenia/Winiety" the page the dialog opens on.
    void showPoliciesPage();

public slots:
    void AdvGlowButton25Click(); // Ok
    void AdvGlowButton26Click(); // Anuluj

private:
    Tfdb &m_fdb;
    PoliciesWidget *m_policies = nullptr;
    QTabWidget *m_pager = nullptr;
};
