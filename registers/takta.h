#pragma once

#include <QDialog>

class Tfdb;
class Tzatrud;

class Takta : public QDialog
{
    Q_OBJECT
public:
    explicit Takta(Tfdb &fdb, QWidget *parent = nullptr);
    // zatrud is created after akta, so it is handed over once both exist.
    void setEmploymentDialog(Tzatrud *zatrud) { m_zatrud = zatrud; }

private:
    Tfdb &m_fdb;
    Tzatrud *m_zatrud = nullptr;
};
