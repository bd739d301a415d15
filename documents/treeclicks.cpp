#include "documents/treeclicks.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace treeclicks {

namespace {

class Watcher : public QObject
{
public:
    Watcher(QAbstractItemView *tree, std::function<void()> clicked)
        : QObject(tree), m_tree(tree), m_viewport(tree->viewport()), m_clicked(std::move(clicked))
    {
        m_viewport->installEventFilter(this);
    }

    // The type is tested first: while the tree is being destroyed its viewport
    // still gets events, and the tree must not be asked anything then.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
             && type != QEvent::MouseButtonDblClick)
            || watched != m_viewport)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonRelease)
            m_clicked();
        return !m_tree->indexAt(mouse->position().toPoint()).isValid();
    }

private:
    QAbstractItemView *m_tree;
    QObject *m_viewport;
    std::function<void()> m_clicked;
};

}

void watch(QAbstractItemView *tree, std::function<void()> clicked)
{
    new Watcher(tree, std::move(clicked));
}

}
