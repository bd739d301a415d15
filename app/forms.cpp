#include "app/forms.h"

#include "data/tfdb.h"
#include "dataviews/busycursor.h"
#include "platform/usersettings.h"

std::unique_ptr<Forms> createForms(Desktop &desktop, const QString &appDir, const QString &edition)
{
    usersettings::useEdition(edition);
    auto forms = std::make_unique<Forms>();
    forms->gl = new Tgl(desktop, appDir, edition);
    forms->fdb = new Tfdb;
    new BusyCursor(*forms->fdb); // a child of the data module
    forms->dialogs = std::make_unique<Dialogs>(*forms->fdb, desktop, forms->gl);
    forms->gl->attach(*forms->fdb, *forms->dialogs);
    return forms;
}

Forms::~Forms()
{
    // The dialogs are children of the main window; the data module goes last,
    // after every control bound to it.
    delete gl;
    delete fdb;
}
