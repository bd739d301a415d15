#include "app/startup.h"

#include "app/application.h"
#include "app/theme.h"
#include "extras/fileinstall.h"

#include <QFontDatabase>
#include <QScreen>
#include <QThread>

namespace startup {

namespace {

// Reading the system's font configuration is the largest single cost before
// the first paint, and the window needs it only when it first measures text:
// a worker does it meanwhile (the font database is thread-safe; the GUI
// thread waits for the worker only if it gets there first).
void readFontsMeanwhile(Application &app)
{
    QThread *reader = QThread::create([] { QFontDatabase::families(); });
    QObject::connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, reader, [reader] { reader->wait(); });
    reader->start();
}

}

std::unique_ptr<Forms> showMainWindow(Application &app, Desktop &desktop, const QString &appDir,
                                      const QString &edition)
{
    // Before anything is read from the application directory, its files are
    // made one whole version again if an update was cut short.
    const QString interruptedUpdate = fileinstall::recover(appDir);
    readFontsMeanwhile(app);
    theme::applySilver(app);
    app.loadPolish();
    if (!interruptedUpdate.isEmpty())
        showError(interruptedUpdate);
    std::unique_ptr<Forms> forms = createForms(desktop, appDir, edition);
    // Without a window manager a frameless window ignores the maximised
    // state, so it is also given the whole screen explicitly.
    forms->gl->setGeometry(forms->gl->screen()->availableGeometry());
    forms->gl->showMaximized();
    return forms;
}

}
