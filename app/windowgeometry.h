#pragma once

#include <QList>
#include <QRect>

// Where the frameless main window goes, worked out from rectangles alone.
namespace windowgeometry {

// The main window's restored size when nothing is remembered: about four
// fifths of the available screen area, centred on it, so that restoring
// visibly changes the window; never smaller than the window's minimum, which
// the window would enforce anyway.
QRect restored(const QRect &available, const QSize &minimum = {});

// The restored place for a `remembered` one (invalid when there is none), on
// the screens there are now (their available areas) with `current` the
// window's own. A place is kept while a piece of its caption bar, at least
// 50 by 13 pixels, lies on a screen, its size cut to that screen; otherwise
// its size, cut to `current`, is centred on `current`.
QRect restoredOn(const QRect &remembered, const QList<QRect> &screens, const QRect &current,
                 const QSize &minimum = {});

// Which edges of a window of `size` the point `pos` (window coordinates)
// takes hold of: those within `border` pixels; near a corner (within
// `corner` pixels of it along either edge) both edges of that corner.
Qt::Edges edgesAt(const QSize &size, const QPoint &pos, int border, int corner);

}
