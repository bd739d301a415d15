/*
 * Creates each dialog on the first call of its accessor and returns the same one afterwards. Every
 * accessor passes its own member pointer to builtOnce(), followed by the constructor arguments,
 * with the owner last.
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

namespace {

// The dialog in `slot`, made there from `args` the first time.
template <class Dialog, class... Args>
Dialog &builtOnce(Dialog *&slot, Args &&...args)
{
    // The slot is a reference to the member, so the new dialog is remembered there. It is not
    // reset when the owner deletes the dialog, so no accessor may be called after that.
    if (!slot)
        slot = new Dialog(std::forward<Args>(args)...);
    return *slot;
}

} // namespace

Dialogs::Dialogs(Tfdb &fdb, Desktop &desktop, QWidget *owner) : m_fdb(fdb), m_desktop(desktop), m_owner(owner)
{
}

Tdprac &Dialogs::dprac() { return builtOnce(m_dprac, m_fdb, m_owner); }
Tdkontr &Dialogs::dkontr() { return builtOnce(m_dkontr, m_fdb, m_owner); }
Tinstr &Dialogs::instr() { return builtOnce(m_instr, m_desktop, m_owner); }
Tszukdok &Dialogs::szukdok() { return builtOnce(m_szukdok, m_owner); }
// The argument zatrud() is evaluated before builtOnce() runs, so that dialog exists before Takta's
// constructor receives it.
Takta &Dialogs::akta() { return builtOnce(m_akta, m_fdb, zatrud(), m_owner); }
Tdauta &Dialogs::dauta() { return builtOnce(m_dauta, m_fdb, m_owner); }
Tspozn &Dialogs::spozn() { return builtOnce(m_spozn, m_fdb, m_owner); }
Tl44 &Dialogs::l44() { return builtOnce(m_l44, m_fdb, m_owner); }
Turlopy1 &Dialogs::urlopy1() { return builtOnce(m_urlopy1, m_fdb, m_owner); }
Tzatrud &Dialogs::zatrud() { return builtOnce(m_zatrud, m_fdb, m_owner); }
