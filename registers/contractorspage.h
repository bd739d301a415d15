#pragma once

#include <QWidget>

class Tfdb;
class Tdkontr;

// Content page 2 (TabSheet3): contractors.
class ContractorsPage : public QWidget
{
    Q_OBJECT
public:
    ContractorsPage(Tfdb &fdb, Tdkontr &dkontr, QWidget *parent = nullptr);
};
