#pragma once

#include "registers/registerpage.h"

class Takta;

// Content page 3 (TabSheet4): personnel files.
class PersonnelPage : public RegisterPage
{
    Q_OBJECT
public:
    PersonnelPage(Tfdb &fdb, Takta &akta, QWidget *parent = nullptr);

public slots:
    void AdvGlowButton15Click(); // add personnel file
    void AdvGlowButton17Click(); // edit personnel file
    void AdvGlowButton16Click(); // delete personnel file
    void AdvGlowButton19Click(); // print the list
    void DBGrid5DblClick();

private:
    Takta &m_akta;
};
