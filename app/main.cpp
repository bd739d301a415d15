#include "app/application.h"
#include "app/forms.h"
#include "app/theme.h"
#include "buildsettings.h"
#include "platform/appdir.h"
#include "platform/desktop.h"

#include <QScreen>

// The program's one instance of each window, set once here.
Tgl *gl = nullptr;
Tfdb *fdb = nullptr;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    theme::applySilver(app);
    app.loadPolish();

    SystemDesktop desktop;
    std::unique_ptr<Forms> forms =
        createForms(desktop, appdir::applicationDirectory(), QString::fromUtf8(buildsettings::edition));
    gl = forms->gl;
    fdb = forms->fdb;

    // Without a window manager a frameless window ignores the maximised
    // state, so it is also given the whole screen explicitly.
    gl->setGeometry(gl->screen()->availableGeometry());
    gl->showMaximized();
    return app.exec();
}
