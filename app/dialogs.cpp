/*
 * Builds a dialog in the accessor that first asks for it and hands out the same object by
 * reference on later calls. The owner widget passed to the dialogs is their Qt parent and deletes
 * them, so nothing here frees them. The stored pointers are not reset when that happens, so no
 * accessor may be called once the owner is gone.
 */
#include "app/dialogs.h"

#include "documents/tinstr.h"
#include "documents/tszukdok.h"
#include "registers/takta.h"
#include "registers/tdauta.h"
#include "registers/tdkontr.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"
#include "registers/tzatrud.h"

Dialogs::Dialogs(Tfdb &fdb, Desktop &desktop, QWidget *owner) : m_fdb(fdb), m_desktop(desktop), m_owner(owner)
{
}

Tdprac &Dialogs::dprac()
{
    if (!m_dprac)
        m_dprac = new Tdprac(m_fdb, m_owner);
    return *m_dprac;
}

Tdkontr &Dialogs::dkontr()
{
    if (!m_dkontr)
        m_dkontr = new Tdkontr(m_fdb, m_owner);
    return *m_dkontr;
}

Tinstr &Dialogs::instr()
{
    if (!m_instr)
        m_instr = new Tinstr(m_desktop, m_owner);
    return *m_instr;
}

Tszukdok &Dialogs::szukdok()
{
    if (!m_szukdok)
        m_szukdok = new Tszukdok(m_owner);
    return *m_szukdok;
}

Takta &Dialogs::akta()
{
    // The call to zatrud() builds that dialog first if needed, so Takta works with the same
    // instance that other callers of zatrud() get.
    if (!m_akta)
        m_akta = new Takta(m_fdb, zatrud(), m_owner);
    return *m_akta;
}

Tdauta &Dialogs::dauta()
{
    if (!m_dauta)
        m_dauta = new Tdauta(m_fdb, m_owner);
    return *m_dauta;
}

Tspozn &Dialogs::spozn()
{
    if (!m_spozn)
        m_spozn = new Tspozn(m_fdb, m_owner);
    return *m_spozn;
}

Tl44 &Dialogs::l44()
{
    if (!m_l44)
        m_l44 = new Tl44(m_fdb, m_owner);
    return *m_l44;
}

Turlopy1 &Dialogs::urlopy1()
{
    if (!m_urlopy1)
        m_urlopy1 = new Turlopy1(m_fdb, m_owner);
    return *m_urlopy1;
}

Tzatrud &Dialogs::zatrud()
{
    if (!m_zatrud)
        m_zatrud = new Tzatrud(m_fdb, m_owner);
    return *m_zatrud;
}
