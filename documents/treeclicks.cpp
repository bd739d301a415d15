#include "documents/treeclicks.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace treeclicks {

namespace {

class Watcher : public QObject
{
public:
    Watcher(QAbstractItemView *tree, std::function<void()> clicked)
        : QObject(tree), m_tree(tree), m_clicked(std::move(clicked))
    {
        tree->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched != m_tree->viewport()
            || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
                && type != QEvent::MouseButtonDblClick))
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
    std::function<void()> m_clicked;
};

}

void watch(QAbstractItemView *tree, std::function<void()> clicked)
{
    new Watcher(tree, std::move(clicked));
}

}
