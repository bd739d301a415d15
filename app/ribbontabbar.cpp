/*
 * Moves the current tab by arrow key and wheel over hidden and disabled tabs, and presents the row
 * to assistive tools as a list of page tabs. Both kinds of input end in stepToVisibleTab(). The
 * constructor ties TabBarAccessible to this class; that object creates a TabAccessible for a tab
 * when first asked, registers it with QAccessible and deletes it when it goes itself.
 */
#include "app/ribbontabbar.h"

#include "platform/accessiblefactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <map>

namespace {

// One tab of the row, as assistive tools see it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar *bar, int index) : m_bar(bar), m_index(index) {}

    // The bar may be gone or have lost tabs while an assistive tool still holds this object, so
    // the other methods check here before reading the tab.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // Removes the mnemonic marker, so "&Plik" is read out as "Plik".
        if (t == QAccessible::Name)
            return m_bar->tabText(m_index).remove(QLatin1Char('&'));
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_index);
        return {};
    }

    QRect rect() const override
    {
        if (!isValid() || !m_bar->isTabVisible(m_index))
            return {};
        const QRect r = m_bar->tabRect(m_index);
        // tabRect() is relative to the bar, while accessibility rectangles are in screen
        // coordinates.
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        s.selectable = true;
        s.selected = m_index == m_bar->currentIndex();
        s.disabled = !m_bar->isTabEnabled(m_index);
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The class has two bases, so the cast is needed to hand out the address of the action
        // part; a plain this would convert to the wrong address as void pointer.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid() && m_bar->isTabVisible(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Turns null by itself when the bar is destroyed.
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The row: its children are its tabs, in tab order, hidden ones included
// (marked invisible) so that the tab bar's own accessibility events, which
// count every tab, name the right child.
class TabBarAccessible : public QAccessibleWidget
{
public:
    explicit TabBarAccessible(QTabBar *bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarAccessible() override
    {
        // The children are registered with QAccessible and are not freed by the map, so they are
        // deleted by id here.
        for (const auto &[index, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Returns the same object for the same index, which indexOfChild() relies on when it
        // compares pointers.
        if (auto it = m_children.find(index); it != m_children.end())
            return QAccessible::accessibleInterface(it->second);
        auto *tab = new TabAccessible(bar(), index);
        m_children[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Searches only children already created by child(); others give -1.
        for (const auto &[index, id] : m_children)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates. tabAt() gives -1 where there is no tab.
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 && bar()->isTabVisible(index) ? child(index) : nullptr;
    }

private:
    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }
    // Tab index to registered id; mutable because child() fills it on demand while const.
    mutable std::map<int, QAccessible::Id> m_children;
};

} // namespace

RibbonTabBar::RibbonTabBar(QWidget *parent) : QTabBar(parent)
{
    accessiblefactory::install<RibbonTabBar, TabBarAccessible>();
}

bool RibbonTabBar::stepToVisibleTab(int direction)
{
    // Starts beside the current tab and does not wrap round: with tab 1 current, 2 hidden and 3
    // visible, direction 1 selects 3; with tab 0 hidden, direction -1 runs out and returns false.
    for (int i = currentIndex() + direction; i >= 0 && i < count(); i += direction) {
        if (isTabVisible(i) && isTabEnabled(i)) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void RibbonTabBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    // Left means the previous tab, or the next one in a right-to-left layout. The key is accepted
    // even at the end of the row, so it does not pass on to the parent.
    stepToVisibleTab(event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left) ? -1 : 1);
    event->accept();
}

void RibbonTabBar::wheelEvent(QWheelEvent *event)
{
    // A touch pad's pixel scrolling moves the row, which QTabBar does; a
    // wheel's notch turns to the next tab.
    if (event->device()->capabilities().testFlag(QInputDevice::Capability::PixelScroll)
        || !style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
        QTabBar::wheelEvent(event);
        return;
    }
    const QPoint angle = event->angleDelta();
    // Sums the stronger axis, since fine-grained wheels send less than a full step at a time:
    // three turns of 40 reach 120 and move one tab.
    m_wheelAngle += qAbs(angle.y()) >= qAbs(angle.x()) ? angle.y() : angle.x();
    if (qAbs(m_wheelAngle) < QWheelEvent::DefaultDeltasPerStep) {
        event->ignore();
        return;
    }
    const int direction = m_wheelAngle > 0 ? -1 : 1;
    // Whatever exceeds a step is dropped, so one large event still moves a single tab.
    m_wheelAngle = 0;
    // At the end of the row the event stays unaccepted and the parent may use it.
    event->setAccepted(stepToVisibleTab(direction));
}
