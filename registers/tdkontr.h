#pragma once

#include "registers/recorddialog.h"

#include <QStringList>

class Tfdb;

// The contractor dialog; it keeps the tab last shown.
class Tdkontr : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tdkontr(Tfdb &fdb, QWidget *parent = nullptr);

public slots:
    void AdvGlowButton2Click(); // Ok
    void AdvGlowButton1Click(); // Anuluj

private:
    QWidget *detailsTab();
    QWidget *notesTab();

    Tfdb &m_fdb;
    QStringList m_boundColumns;
};
