#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Starts the web engine ahead of the first web link, once the user turns to
// a ribbon page that holds web links: when such a page is opened (its tab, or
// the ribbon unfolded on it), or, for one open since start-up, when the
// pointer moves over it or the keyboard focus reaches it. Nothing happens
// during start-up, so that a run that never goes near those pages pays
// nothing for the engine.
class WebPrestart : public QObject
{
    Q_OBJECT
public:
    // start runs at most once; it must itself do nothing where the engine
    // cannot start.
    WebPrestart(const QList<QWidget *> &ribbonPages, std::function<void()> start, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trigger();
    // Whether object is one of the pages (itself) or a widget on one.
    bool onPage(const QObject *object, bool itself) const;

    QList<QPointer<QWidget>> m_pages;
    std::function<void()> m_start;
    bool m_started = false;
};
