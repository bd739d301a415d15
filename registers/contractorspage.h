#pragma once

#include <QWidget>

class DBGrid;
class Tdkontr;
class Tfdb;

// Content page 2 (TabSheet3): contractors.
class ContractorsPage : public QWidget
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
    bool listIsEmpty();

    Tfdb &m_fdb;
    Tdkontr &m_dkontr;
    DBGrid *m_grid;
};
