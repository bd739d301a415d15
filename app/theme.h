#pragma once

#include <QString>

class QApplication;
class QBrush;
class QColor;

// The visual theme "Silver", applied once to every window of the program.
namespace theme {
void applySilver(QApplication &app);
// The ribbon's own background, painted by the ribbon.
QBrush ribbonBackground();
// The ring round the control that has the keyboard focus (see FocusRing).
QColor focusColour();
// The style sheets of the ribbon's parts (see Ribbon::setLook); their
// selectors name the ribbon's widgets.
struct RibbonLook
{
    QString captionBar; // also the collapse button's
    QString tabs;
    QString pagesFrame;
    QString page; // each page's
};
RibbonLook ribbonLook();
}
