#pragma once

class Desktop;
class QWidget;
class Takta;
class Tdauta;
class Tdkontr;
class Tdprac;
class Tfdb;
class Tinstr;
class Tl44;
class Tspozn;
class Tszukdok;
class Turlopy1;
class Tzatrud;

// The ten dialogs. Each is built the first time something needs it (a command
// that shows it, or the content page that uses it) and then lives, a child of
// the main window, until the process ends: start-up builds none of them.
class Dialogs
{
public:
    Dialogs(Tfdb &fdb, Desktop &desktop, QWidget *owner);
    Dialogs(const Dialogs &) = delete;
    Dialogs &operator=(const Dialogs &) = delete;

    Tdprac &dprac();
    Tdkontr &dkontr();
    Tinstr &instr();
    Tszukdok &szukdok();
    Takta &akta(); // builds its employment dialog zatrud with it
    Tdauta &dauta();
    Tspozn &spozn();
    Tl44 &l44();
    Turlopy1 &urlopy1();
    Tzatrud &zatrud();

private:
    Tfdb &m_fdb;
    Desktop &m_desktop;
    QWidget *m_owner;
    Tdprac *m_dprac = nullptr;
    Tdkontr *m_dkontr = nullptr;
    Tinstr *m_instr = nullptr;
    Tszukdok *m_szukdok = nullptr;
    Takta *m_akta = nullptr;
    Tdauta *m_dauta = nullptr;
    Tspozn *m_spozn = nullptr;
    Tl44 *m_l44 = nullptr;
    Turlopy1 *m_urlopy1 = nullptr;
    Tzatrud *m_zatrud = nullptr;
};
