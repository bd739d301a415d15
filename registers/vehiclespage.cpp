#include "registers/vehiclespage.h"

VehiclesPage::VehiclesPage(Tfdb &, Tdauta &, QWidget *parent) : QWidget(parent) {}
