/*
 * Works out the window's rectangles and resize edges from its arguments alone and keeps no state
 * between calls. restoredOn tries three ways in turn: an invalid remembered place is left to
 * restored, one whose caption `holding` finds on a screen stays there, and any other is centred on
 * the current screen. edgesAt stands apart from these and turns a mouse position into the edges to
 * resize.
 */
#include "app/windowgeometry.h"

namespace windowgeometry {

namespace {

constexpr int kCaptionHeight = 26;
constexpr QSize kGrip(50, kCaptionHeight / 2);

QSize cut(const QSize &size, const QRect &screen, const QSize &minimum)
{
    // The minimum is applied last and so wins over the screen: a window whose minimum is larger
    // than the screen stays larger.
    return size.boundedTo(screen.size()).expandedTo(minimum);
}

// The screen on which the most of the caption bar of `r` lies, if enough of it does.
const QRect *holding(const QRect &r, const QList<QRect> &screens)
{
    const QRect caption(r.topLeft(), QSize(r.width(), kCaptionHeight));
    const QRect *best = nullptr;
    int bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect on = caption & screen;
        const int area = on.width() * on.height();
        if (on.width() >= std::min(kGrip.width(), r.width()) && on.height() >= kGrip.height() && area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect restored(const QRect &available, const QSize &minimum)
{
    const QSize size = QSize(available.width() * 4 / 5, available.height() * 4 / 5)
                           .expandedTo(minimum);
    QRect r(QPoint(), size);
    r.moveCenter(available.center());
    return r;
}

QRect restoredOn(const QRect &remembered, const QList<QRect> &screens, const QRect &current, const QSize &minimum)
{
    if (!remembered.isValid())
        return restored(current, minimum);
    if (const QRect *screen = holding(remembered, screens)) {
        QRect r(remembered.topLeft(), cut(remembered.size(), *screen, minimum));
        // The left and top limits are applied last, so a window that its minimum keeps wider than
        // the screen still shows its top left corner. QRect::right() is left + width - 1, hence
        // the + 1.
        if (r.size() != remembered.size()) {
            // Cut to the screen: all of it goes on the screen.
            r.moveLeft(std::max(screen->left(), std::min(r.left(), screen->right() + 1 - r.width())));
            r.moveTop(std::max(screen->top(), std::min(r.top(), screen->bottom() + 1 - r.height())));
        }
        return r;
    }
    QRect r(QPoint(), cut(remembered.size(), current, minimum));
    r.moveCenter(current.center());
    return r;
}

Qt::Edges edgesAt(const QSize &size, const QPoint &pos, int border, int corner)
{
    if (!QRect(QPoint(), size).contains(pos))
        return {};
    const bool left = pos.x() < border, right = pos.x() >= size.width() - border;
    const bool top = pos.y() < border, bottom = pos.y() >= size.height() - border;
    if (!left && !right && !top && !bottom)
        return {};
    const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= size.width() - corner;
    const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= size.height() - corner;
    Qt::Edges edges;
    // Example with a window of 800 by 600, border 4 and corner 16: at (10, 2) only the top border
    // is hit, but x is below 16, so the left edge is added to the top one.
    if (left || ((top || bottom) && nearLeft))
        edges |= Qt::LeftEdge;
    if (right || ((top || bottom) && nearRight))
        edges |= Qt::RightEdge;
    if (top || ((left || right) && nearTop))
        edges |= Qt::TopEdge;
    if (bottom || ((left || right) && nearBottom))
        edges |= Qt::BottomEdge;
    return edges;
}

}
