#pragma once

#include <QWidget>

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
};
