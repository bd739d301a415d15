#pragma once

#include "app/forms.h"

#include <memory>

class Application;
class Desktop;

// The start of the process, shared by main() and the start-up benchmark so
// that both run the same steps.
namespace startup {

// An update cut short undone, theme and Qt's Polish texts, then the windows,
// the main window shown maximised.
std::unique_ptr<Forms> showMainWindow(Application &app, Desktop &desktop, const QString &appDir,
                                      const QString &edition);

}
