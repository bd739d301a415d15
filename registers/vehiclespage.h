#pragma once

#include <QWidget>

class Tfdb;
class Tdauta;

// Content page 7 (TabSheet8): vehicles.
class VehiclesPage : public QWidget
{
    Q_OBJECT
public:
    VehiclesPage(Tfdb &fdb, Tdauta &dauta, QWidget *parent = nullptr);
};
