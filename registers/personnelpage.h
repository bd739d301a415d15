#pragma once

#include <QWidget>

class Tfdb;
class Takta;

// Content page 3 (TabSheet4): personnel files.
class PersonnelPage : public QWidget
{
    Q_OBJECT
public:
    PersonnelPage(Tfdb &fdb, Takta &akta, QWidget *parent = nullptr);
};
