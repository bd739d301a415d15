#pragma once

#include "registers/recorddialog.h"

class DBDateEdit;
class DBEdit;
class Tfdb;

// The employee dialog "Pracownik": edits the current row of adprac.
class Tdprac : public RecordDialog
{
    Q_OBJECT
public:
    explicit Tdprac(Tfdb &fdb, QWidget *parent = nullptr);

public slots:
    void AdvGlowButton2Click(); // "Ok"
    void AdvGlowButton1Click(); // "Anuluj"

private:
    Tfdb &m_fdb;
};

namespace employees {

// Points the lateness, sick-leave and vacation lists at the current employee
// (idprac=, id=, idprac=). Without a current employee with a positive id the
// previous filter texts stay, but filtering is switched on all the same.
void applySelectionRule(Tfdb &fdb);

// "Ok": writes the employee, re-reads the list (first row current), advances
// the key counter and shows the first employee's records. False, after an
// error box, when the file refused the employee: nothing else is done then.
bool storeEmployee(Tfdb &fdb, QWidget *parent = nullptr);

}
