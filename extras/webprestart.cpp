#include "extras/webprestart.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>
#include <QWindow>

WebPrestart::WebPrestart(const QList<QWidget *> &ribbonPages, std::function<void()> start, QObject *parent)
    : QObject(parent), m_start(std::move(start))
{
    for (QWidget *page : ribbonPages)
        m_pages << page;
    // Application-wide: pointer moves over a button that does not track the
    // mouse reach no widget's own filter, only the application's.
    qApp->installEventFilter(this);
}

bool WebPrestart::onPage(const QObject *object, bool itself) const
{
    if (!object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    for (const QPointer<QWidget> &page : m_pages)
        if (page && (widget == page || (!itself && page->isAncestorOf(widget))))
            return true;
    return false;
}

bool WebPrestart::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Start-up makes its page current before the window is on screen; a
        // window coming back from the task bar is not a page being opened.
        if (!event->spontaneous() && onPage(watched, true)) {
            const QWindow *window = static_cast<QWidget *>(watched)->window()->windowHandle();
            if (window && window->isExposed())
                trigger();
        }
        break;
    case QEvent::MouseMove:
        // A move, not the pointer that happened to be there when the window appeared.
        if (onPage(watched, false))
            trigger();
        break;
    case QEvent::FocusIn:
        // Not the focus a window hands its first control when it is activated.
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::MouseFocusReason:
            if (onPage(watched, false))
                trigger();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WebPrestart::trigger()
{
    if (m_started)
        return;
    m_started = true;
    qApp->removeEventFilter(this);
    m_start();
}
