#include "registers/employeespage.h"

EmployeesPage::EmployeesPage(Tfdb &, Tdprac &, Tspozn &, Tl44 &, Turlopy1 &, QWidget *parent) : QWidget(parent) {}
