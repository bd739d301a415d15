#pragma once

#include "registers/registerpage.h"

class Tdprac;
class Tl44;
class Tspozn;
class Turlopy1;
class TimeRecordDialog;
class QTabWidget;

// Content page 1 (TabSheet2): employees and their time records.
class EmployeesPage : public RegisterPage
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
    // One kind of time record: its dataset, the column that names the
    // employee, its dialog and its list on a tab of PageControl2.
    struct RecordKind
    {
        Dataset &records;
        DataSource &source;
        const char *link;
        TimeRecordDialog &dialog;
        const char *printTitle;
        DBGrid *list = nullptr;
    };
    struct RecordTab
    {
        const char *title;
        const char *name;
        const char *listName;
        Columns columns;
        Command<EmployeesPage> add, edit, remove, print;
    };
    QPushButton *addRecordTab(QTabWidget *tabs, RecordKind &kind, const RecordTab &tab);

    // The records' commands: they do nothing on an empty list.
    void addRecord(const RecordKind &kind);
    void editRecord(const RecordKind &kind);
    void deleteRecord(const RecordKind &kind);
    void printRecords(const RecordKind &kind);

    Tdprac &m_dprac;
    RecordKind m_lateness;
    RecordKind m_sickLeave;
    RecordKind m_vacations;
};
