#include "app/forms.h"

#include "data/tfdb.h"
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

std::unique_ptr<Forms> createForms(Desktop &desktop, const QString &appDir, const QString &edition)
{
    auto forms = std::make_unique<Forms>();
    forms->gl = new Tgl(desktop, appDir, edition);
    forms->fdb = new Tfdb;
    Tfdb &fdb = *forms->fdb;
    QWidget *owner = forms->gl;
    Dialogs &d = forms->dialogs;
    d.dprac = new Tdprac(fdb, owner);
    d.dkontr = new Tdkontr(fdb, owner);
    d.instr = new Tinstr(desktop, owner);
    d.szukdok = new Tszukdok(owner);
    d.akta = new Takta(fdb, owner);
    d.dauta = new Tdauta(fdb, owner);
    d.spozn = new Tspozn(fdb, owner);
    d.l44 = new Tl44(fdb, owner);
    d.urlopy1 = new Turlopy1(fdb, owner);
    d.zatrud = new Tzatrud(fdb, owner);
    forms->gl->attach(fdb, d);
    return forms;
}

Forms::~Forms()
{
    // The dialogs are children of the main window; the data module goes last,
    // after every control bound to it.
    delete gl;
    delete fdb;
}
