#include "app/startup.h"

#include "app/application.h"
#include "app/theme.h"

#include <QScreen>

namespace startup {

std::unique_ptr<Forms> showMainWindow(Application &app, Desktop &desktop, const QString &appDir,
                                      const QString &edition)
{
    theme::applySilver(app);
    app.loadPolish();
    std::unique_ptr<Forms> forms = createForms(desktop, appDir, edition);
    // Without a window manager a frameless window ignores the maximised
    // state, so it is also given the whole screen explicitly.
    forms->gl->setGeometry(forms->gl->screen()->availableGeometry());
    forms->gl->showMaximized();
    return forms;
}

}
