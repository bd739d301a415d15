#include "registers/contractorspage.h"

ContractorsPage::ContractorsPage(Tfdb &, Tdkontr &, QWidget *parent) : QWidget(parent) {}
