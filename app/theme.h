#pragma once

#include <QString>

class QApplication;
class QBrush;

// The visual theme "Silver", applied once to every window of the program.
namespace theme {
void applySilver(QApplication &app);
// The ribbon's own background, painted by the ribbon.
QBrush ribbonBackground();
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
