#pragma once

#include <QString>

class QApplication;

// The visual theme "Silver", applied once to every window of the program.
namespace theme {
void applySilver(QApplication &app);
// The look of the ribbon, set on the ribbon widget alone.
QString ribbonStyleSheet();
}
