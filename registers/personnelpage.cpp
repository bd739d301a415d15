#include "registers/personnelpage.h"

PersonnelPage::PersonnelPage(Tfdb &, Takta &, QWidget *parent) : QWidget(parent) {}
