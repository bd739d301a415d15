#pragma once

#include <QRect>

namespace windowgeometry {

// The main window's restored size: about four fifths of the available screen
// area, centred on it, so that restoring visibly changes the window; never
// smaller than the window's minimum, which the window would enforce anyway.
QRect restored(const QRect &available, const QSize &minimum = {});

}
