#pragma once

#include <QString>

class QApplication;
class QBrush;

// The visual theme "Silver", applied once to every window of the program.
namespace theme {
void applySilver(QApplication &app);
// The ribbon's own background, painted by the ribbon.
QBrush ribbonBackground();
// The look of the ribbon's parts: its selectors name the ribbon's widgets,
// wherever in the ribbon the sheet is set (see Ribbon::setLook).
QString ribbonStyleSheet();
}
