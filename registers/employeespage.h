/*
 * Declares the page widget: its slots answer the buttons and the employee grid, and work on
 * datasets and dialogs that the caller supplies.
 */
#pragma once

#include <QWidget>

class DBGrid;
class Tfdb;
class Tdprac;
class Tspozn;
class Tl44;
class Turlopy1;

// Content page 1 (TabSheet2): employees and their time records.
class EmployeesPage : public QWidget
{
    Q_OBJECT
public:
    EmployeesPage(Tfdb &fdb, Tdprac &dprac, Tspozn &spozn, Tl44 &l44, Turlopy1 &urlopy1, QWidget *parent = nullptr);

public slots:
    // Employees
    void AdvGlowButton3Click(); // "Dodaj pracownika"
    void AdvGlowButton5Click(); // "Edytuj pracownika"
    void AdvGlowButton4Click(); // "Usuń pracownika"
    void AdvGlowButton9Click(); // "Drukuj"
    void DBGrid1DblClick();
    void DBGrid1CellClick();

    // "Spóźnienia"
    void AdvGlowButton20Click();
    void AdvGlowButton21Click();
    void AdvGlowButton22Click();
    // "L4"
    void AdvGlowButton23Click();
    void AdvGlowButton24Click();
    void AdvGlowButton25Click();
    void printSickLeaveClick();
    // "Urlopy"
    void AdvGlowButton31Click();
    void AdvGlowButton32Click();
    void AdvGlowButton33Click();
    void printVacationsClick();

private:
    // Held by reference and not owned, so the database and the four dialogs must outlive the page.
    Tfdb &m_fdb;
    Tdprac &m_dprac;
    Tspozn &m_spozn;
    Tl44 &m_l44;
    Turlopy1 &m_urlopy1;
    // The grids are set in the constructor and belong to the Qt parent tree, so they are deleted
    // with the page and need no delete here.
    DBGrid *m_employees;
    DBGrid *m_lateness;
    DBGrid *m_sickLeave;
    DBGrid *m_vacations;
};
