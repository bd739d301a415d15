#include "extras/webprestart.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

WebPrestart::WebPrestart(const QList<QWidget *> &ribbonPages, std::function<void()> start, QObject *parent)
    : QObject(parent), m_start(std::move(start))
{
    for (QWidget *page : ribbonPages) {
        m_pages << page;
        page->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && watches(now))
            trigger();
    });
}

bool WebPrestart::watches(const QWidget *widget) const
{
    for (const QPointer<QWidget> &page : m_pages)
        if (page && (widget == page || page->isAncestorOf(widget)))
            return true;
    return false;
}

bool WebPrestart::eventFilter(QObject *watched, QEvent *event)
{
    auto *page = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show: {
        // Start-up makes its page current before the window is on screen; a
        // window coming back from the task bar is not a page being opened.
        const QWindow *window = page->window()->windowHandle();
        if (!event->spontaneous() && window && window->isExposed())
            trigger();
        break;
    }
    case QEvent::Enter:
        trigger();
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
    for (const QPointer<QWidget> &page : m_pages)
        if (page)
            page->removeEventFilter(this);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    m_start();
}
