/*
 * Creates the application object, the desktop and the windows in that order and runs the event
 * loop; being locals, they are destroyed in reverse, windows first and application object last.
 */
#include "app/application.h"
#include "app/startup.h"
#include "buildsettings.h"
#include "platform/appdir.h"
#include "platform/desktop.h"

// The program's one instance of each window, set once here.
Tgl *gl = nullptr;
Tfdb *fdb = nullptr;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    SystemDesktop desktop;
    std::unique_ptr<Forms> forms = startup::showMainWindow(app, desktop, appdir::applicationDirectory(),
                                                           QString::fromUtf8(buildsettings::edition));
    gl = forms->gl;
    fdb = forms->fdb;
    return app.exec();
}
