#pragma once

#include "registers/registerpage.h"

class Tdkontr;

// Content page 2 (TabSheet3): contractors.
class ContractorsPage : public RegisterPage
{
    Q_OBJECT
public:
    ContractorsPage(Tfdb &fdb, Tdkontr &dkontr, QWidget *parent = nullptr);

public slots:
    void AdvGlowButton10Click(); // add contractor
    void AdvGlowButton12Click(); // edit contractor
    void AdvGlowButton11Click(); // delete contractor
    void AdvGlowButton14Click(); // print the list
    void DBGrid3DblClick();

private:
    Tdkontr &m_dkontr;
};
