#include "app/windowframe.h"

#include "app/windowgeometry.h"
#include "platform/usersettings.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Along each edge this far from a corner, a press takes the corner.
constexpr int kCorner = 16;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

const char *const WindowFrame::settingsKey = "OknoGlowne/polozenie";

WindowFrame::WindowFrame(QWidget &window) : QObject(&window), m_window(window)
{
    m_window.installEventFilter(this);
    m_window.setContentsMargins(border, border, border, border);
}

bool WindowFrame::isRestored() const
{
    return !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QRect WindowFrame::restoredGeometry() const
{
    QRect place = m_restored;
    if (!place.isValid())
        place = usersettings::value(QString::fromLatin1(settingsKey), QRect()).toRect();
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // The minimum of the restored window, which has the border a maximised one has not.
    const QMargins margins = m_window.contentsMargins();
    const QSize extra(2 * border - margins.left() - margins.right(), 2 * border - margins.top() - margins.bottom());
    const QSize minimum = (m_window.minimumSizeHint() + extra).expandedTo(m_window.minimumSize());
    return windowgeometry::restoredOn(place, screens, m_window.screen()->availableGeometry(), minimum);
}

void WindowFrame::toggleMaximised()
{
    if (m_window.isMaximized()) {
        // Taken first: the platform's own restoring may move the window meanwhile.
        const QRect place = restoredGeometry();
        m_toggling = true;
        m_window.showNormal();
        m_toggling = false;
        m_window.setGeometry(place);
        return;
    }
    // Without a window manager a frameless window ignores the maximised
    // state, so it is also given the whole screen explicitly.
    const QRect place = m_window.geometry();
    m_window.setGeometry(m_window.screen()->availableGeometry());
    m_window.showMaximized();
    m_restored = place;
}

void WindowFrame::startMove()
{
    if (QWindow *handle = m_window.windowHandle(); handle && isRestored())
        handle->startSystemMove();
}

void WindowFrame::stateChanged(Qt::WindowStates old)
{
    const bool restored = isRestored();
    const int b = restored ? border : 0;
    m_window.setContentsMargins(b, b, b, b);
    // Restored by the window system (not by the button): to the restored place too.
    if (!m_toggling && (old & Qt::WindowMaximized) && m_window.windowState() == Qt::WindowNoState)
        m_window.setGeometry(restoredGeometry());
}

void WindowFrame::watchHandle()
{
    // A native window made again is another object; events of an old one
    // that lives on are not looked at.
    QWindow *handle = m_window.windowHandle();
    if (handle && handle != m_handle) {
        handle->installEventFilter(this);
        m_handle = handle;
    }
}

bool WindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window)
        return windowEvent(event);
    if (watched == m_handle)
        return mouseEvent(event);
    return false;
}

bool WindowFrame::windowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState());
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_window.isVisible() && m_window.windowState() == Qt::WindowNoState)
            m_restored = m_window.geometry();
        break;
    case QEvent::Show:
    case QEvent::WinIdChange:
        watchHandle();
        break;
    case QEvent::PlatformSurface:
        // Qt makes the native window again when a widget needs another kind
        // of surface; the new one starts in the normal state, whatever the
        // window was.
        if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            m_stateBeforeRemake = m_window.windowState();
            m_remaking = true;
        } else if (m_remaking) {
            m_remaking = false;
            if (QWindow *handle = m_window.windowHandle())
                handle->setWindowStates(m_stateBeforeRemake);
        }
        break;
    case QEvent::Close:
        if (m_restored.isValid())
            usersettings::setValue(QString::fromLatin1(settingsKey), m_restored);
        break;
    case QEvent::Paint:
        if (isRestored()) {
            // The border in the ribbon's grey, so that the restored window has an edge.
            QPainter p(&m_window);
            p.setClipRegion(QRegion(m_window.rect()).subtracted(m_window.contentsRect()));
            p.fillRect(m_window.rect(), QColor(0x3a, 0x3d, 0x42));
        }
        break;
    default:
        break;
    }
    return false;
}

bool WindowFrame::mouseEvent(QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((!press && event->type() != QEvent::MouseMove) || !isRestored())
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Qt::Edges edges = windowgeometry::edgesAt(m_window.size(), mouse->position().toPoint(), border, kCorner);
    if (press) {
        if (!edges || mouse->button() != Qt::LeftButton)
            return false;
        m_handle->startSystemResize(edges);
        return true;
    }
    if (mouse->buttons() != Qt::NoButton)
        return false;
    // Only the border shows the resize cursor: the window's own cursor would
    // pass to every control inside it.
    if (edges) {
        m_window.setCursor(cursorFor(edges));
        m_resizeCursor = true;
    } else if (m_resizeCursor) {
        m_window.unsetCursor();
        m_resizeCursor = false;
    }
    return false;
}
