/*
 * Lays out and runs the ribbon: an orb, a caption bar with window buttons, a row of tabs and a
 * stack of pages holding toolbars. Tabs and pages are two parallel lists joined only by index, so
 * they must be added together, as addPage() does. A tab change switches the stack, and the stack's
 * own change signal then styles the new page and emits activePageChanged. The ribbon never moves,
 * closes or maximises the window itself; it emits signals and follows the window's state through
 * an event filter.
 */
#include "app/ribbon.h"

#include "app/ribbonbutton.h"
#include "app/ribbonicons.h"
#include "app/ribbontabbar.h"
#include "app/theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kRibbonHeight = 161;
// Sets the height of the caption bar and also the limit for onCaption(), so drawing and mouse
// handling change together.
constexpr int kCaptionHeight = 26;

// The orb-shaped application button: white bold "XQ" on a blue orb. It has no command.
class OrbButton : public QToolButton
{
public:
    explicit OrbButton(QWidget *parent) : QToolButton(parent)
    {
        setObjectName(QStringLiteral("AdvShapeButton1"));
        setFixedSize(45, 45);
        setText(QStringLiteral("XQ"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus); // nothing to do from the keyboard: no Tab stop
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(QPointF(width() * 0.4, height() * 0.3), width() * 0.7);
        g.setColorAt(0, underMouse() ? QColor(120, 180, 255) : QColor(95, 160, 245));
        g.setColorAt(1, QColor(18, 60, 150));
        p.setBrush(g);
        p.setPen(QPen(QColor(230, 235, 245), 1.5));
        // The inset of 2 pixels keeps the 1.5 pixel outline from being cut off at the widget's
        // edge.
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// `w` named for the tests and, where it is a control, for assistive tools.
template <class Widget>
Widget *named(Widget *w, const char *name, const QString &accessibleName = {})
{
    // Returns the widget with its own type, so that a new one can be named and assigned in one
    // expression.
    w->setObjectName(QString::fromLatin1(name));
    if (!accessibleName.isEmpty())
        w->setAccessibleName(accessibleName);
    return w;
}

// A button of the caption bar (or the collapse button, which keeps its own size).
QToolButton *captionButton(const QString &name, const QString &glyph, const QString &tip, QWidget *parent,
                           bool captionSized = true)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(glyph);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    if (captionSized)
        b->setFixedSize(34, kCaptionHeight - 2);
    return b;
}

} // namespace

RibbonToolbar::RibbonToolbar(const QString &name, const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    // A dynamic property, which a style sheet can select on whatever the toolbar's object name is.
    setProperty("ribbonToolbar", true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(0);
    m_buttons = new QWidget(this);
    auto *h = new QHBoxLayout(m_buttons);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // The stretch gives spare height to the buttons, which keeps the caption at the bottom edge.
    v->addWidget(m_buttons, 1);
    auto *label = new QLabel(caption, this);
    label->setObjectName(name + QStringLiteral("Caption"));
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("ribbonCaption", true);
    // A hidden label takes no room in the layout, so without a caption the buttons get the full
    // height.
    label->setVisible(!caption.isEmpty());
    v->addWidget(label);
}

QToolButton *RibbonToolbar::addButton(const QString &name, const QString &caption, const QIcon &icon)
{
    auto *b = new RibbonButton(caption, m_buttons);
    b->setObjectName(name);
    b->setIcon(icon);
    if (!caption.isEmpty())
        b->setToolTip(caption);
    // Buttons stand from left to right in the order they are added.
    m_buttons->layout()->addWidget(b);
    return b;
}

RibbonPage::RibbonPage(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(0);
    m_host = this;
    // This stretch must stay the last item of the layout: it pushes the toolbars to the left, and
    // later insertions count back from it.
    h->addStretch(1);
}

// Toolbars added after this call go into the panel, while those added before it stay directly on
// the page. Call it first if the panel is to hold them all.
void RibbonPage::setInnerPanel(const QString &name)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(name);
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addStretch(1);
    auto *outer = static_cast<QHBoxLayout *>(layout());
    // Inserted just before the closing stretch. On a page with no toolbars the count is 1, so the
    // panel goes in at 0.
    outer->insertWidget(outer->count() - 1, panel, 1);
    m_host = panel;
}

RibbonToolbar *RibbonPage::addToolbar(const QString &name, const QString &caption)
{
    auto *tb = new RibbonToolbar(name, caption, m_host);
    auto *h = static_cast<QHBoxLayout *>(m_host->layout());
    // With two toolbars and the stretch the count is 3, so the new one goes in at 2, after the
    // toolbars and before the stretch.
    h->insertWidget(h->count() - 1, tb);
    return tb;
}

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AdvToolBarPager1"));
    setFixedHeight(kRibbonHeight);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 2, 2, 2);
    outer->setSpacing(6);
    auto *orb = new OrbButton(this);
    outer->addWidget(orb, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column, 1);

    auto *captionBar = m_captionBar = new QWidget(this);
    captionBar->setObjectName(QStringLiteral("CaptionBar"));
    captionBar->setFixedHeight(kCaptionHeight);
    auto *cb = new QHBoxLayout(captionBar);
    cb->setContentsMargins(0, 0, 0, 0);
    cb->setSpacing(0);
    m_caption = new QLabel(captionBar);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    // Three times the width of a caption button, 102 pixels, to balance the three buttons on the
    // right and keep the text centred in the bar.
    cb->addSpacing(3 * 34);
    cb->addWidget(m_caption, 1);
    auto *minimise = captionButton(QStringLiteral("MinimizeButton"), QStringLiteral("\u2013"), QStringLiteral("Minimalizuj"), captionBar);
    auto *maximise = m_maximise = captionButton(QStringLiteral("MaximizeButton"), QStringLiteral("\u25A1"), QStringLiteral("Maksymalizuj"), captionBar);
    auto *close = captionButton(QStringLiteral("CloseButton"), QStringLiteral("\u2715"), QStringLiteral("Zamknij"), captionBar);
    cb->addWidget(minimise);
    cb->addWidget(maximise);
    cb->addWidget(close);
    column->addWidget(captionBar);

    auto *tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(0, 0, 0, 0);
    m_tabs = named(new RibbonTabBar(this), "RibbonTabs", QStringLiteral("Karty wstążki"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    tabRow->addWidget(m_tabs);
    tabRow->addStretch(1);
    m_collapse = captionButton(QStringLiteral("CollapseButton"), QStringLiteral("\u25B2"), QStringLiteral("Zwiń wstążkę"),
                               this, false);
    // Placed in the tab row, not on the pages, so that it can still be clicked while they are
    // hidden.
    tabRow->addWidget(m_collapse);
    column->addLayout(tabRow);

    // The pages stand on a frame of the same size, which alone carries the
    // frame's style sheet, so that pages not yet shown are not styled.
    auto *pagesCell = new QGridLayout;
    pagesCell->setContentsMargins(0, 0, 0, 0);
    pagesCell->addWidget(m_pagesFrame = named(new QFrame(this), "RibbonPagesFrame"), 0, 0);
    m_pages = named(new QStackedWidget(this), "RibbonPages", QStringLiteral("Wstążka"));
    m_pages->setContentsMargins(1, 1, 1, 1); // inside the frame's border
    // Same cell as the frame. The stack was created later, so it lies on top of it.
    pagesCell->addWidget(m_pages, 0, 0);
    column->addLayout(pagesCell, 1);

    // This link runs one way: changing the stack directly does not move the tab. setActivePage()
    // sets both for that reason.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int index) {
        // Styled before the signal goes out, so that receivers find the page in its final look.
        lookCurrentPage();
        emit activePageChanged(index);
    });
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int) {
        // A click on a tab of the collapsed ribbon unfolds it again.
        if (isCollapsed())
            setCollapsed(false);
    });
    connect(m_collapse, &QToolButton::clicked, this, [this] { setCollapsed(!isCollapsed()); });
    connect(close, &QToolButton::clicked, this, &Ribbon::closeClicked);
    connect(minimise, &QToolButton::clicked, this, &Ribbon::minimiseClicked);
    connect(maximise, &QToolButton::clicked, this, &Ribbon::maximiseClicked);
}

RibbonPage *Ribbon::addPage(const QString &name, const QString &tabCaption)
{
    auto *p = new RibbonPage(name, m_pages);
    // The page goes in before its tab, because the first tab added becomes current at once and
    // switches the stack to that index. Adding the first page also makes it current, so
    // activePageChanged is emitted here too.
    m_pages->addWidget(p);
    m_tabs->addTab(tabCaption);
    return p;
}

RibbonPage *Ribbon::page(int index) const
{
    // An index out of range gives null. The cast holds because addPage() puts nothing but
    // RibbonPage objects into the stack.
    return static_cast<RibbonPage *>(m_pages->widget(index));
}

int Ribbon::pageCount() const { return m_pages->count(); }
void Ribbon::setPageCaption(int index, const QString &caption) { m_tabs->setTabText(index, caption); }
QString Ribbon::pageCaption(int index) const { return m_tabs->tabText(index); }
// A hidden tab keeps its place and its page stays in the stack, so the other indices do not shift.
void Ribbon::setTabVisible(int index, bool visible) { m_tabs->setTabVisible(index, visible); }
bool Ribbon::isTabVisible(int index) const { return m_tabs->isTabVisible(index); }

void Ribbon::setActivePage(int index)
{
    m_tabs->setCurrentIndex(index);
    // The tab bar emits nothing if it already stands at this index, so the stack is set directly
    // as well. When the signal has already switched it, this call changes nothing and no second
    // activePageChanged follows.
    m_pages->setCurrentIndex(index);
}

int Ribbon::activePage() const { return m_pages->currentIndex(); }
void Ribbon::setCaption(const QString &caption) { m_caption->setText(caption); }
QString Ribbon::caption() const { return m_caption->text(); }

void Ribbon::setLook(const theme::RibbonLook &look)
{
    m_captionBar->setStyleSheet(look.captionBar);
    // The collapse button is not a child of the caption bar and so does not inherit its style
    // sheet.
    m_collapse->setStyleSheet(look.captionBar);
    m_tabs->setStyleSheet(look.tabs);
    m_pagesFrame->setStyleSheet(look.pagesFrame);
    m_pageLook = look.page;
    // Only the page on show is styled now; the others get m_pageLook when they first become
    // current.
    lookCurrentPage();
}

void Ribbon::lookCurrentPage()
{
    QWidget *current = m_pages->currentWidget();
    // Does nothing while there is no page or no look has been set. A page that already has a style
    // sheet is left alone, so switching back to it costs no new styling.
    if (current && !m_pageLook.isEmpty() && current->styleSheet().isEmpty())
        current->setStyleSheet(m_pageLook);
}

void Ribbon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme::ribbonBackground());
}

void Ribbon::setCollapsed(bool collapsed)
{
    m_pagesFrame->setVisible(!collapsed);
    m_pages->setVisible(!collapsed);
    m_collapse->setText(collapsed ? QStringLiteral("\u25BC") : QStringLiteral("\u25B2"));
    m_collapse->setToolTip(collapsed ? QStringLiteral("Rozwiń wstążkę") : QStringLiteral("Zwiń wstążkę"));
    // Read back from the tool tip, so the name given to assistive tools cannot differ from it.
    m_collapse->setAccessibleName(m_collapse->toolTip());
    if (collapsed) {
        setMinimumHeight(0);
        // Room for the caption bar, the tab row and the outer margins. If the tabs ask for 28
        // pixels, the height is 26 + 28 + 6 = 60.
        setFixedHeight(kCaptionHeight + m_tabs->sizeHint().height() + 6);
    } else {
        setFixedHeight(kRibbonHeight);
    }
}

// Asks whether the pages would show if the ribbon did. isVisible() would be false before the
// window is shown and would make an open ribbon look collapsed.
bool Ribbon::isCollapsed() const { return !m_pages->isVisibleTo(this); }

void Ribbon::showMaximisedState(bool maximised)
{
    // The button says what it will do: restore a maximised window, maximise a restored one.
    m_maximise->setText(maximised ? QStringLiteral("\u2750") : QStringLiteral("\u25A1"));
    m_maximise->setToolTip(maximised ? QStringLiteral("Przywróć") : QStringLiteral("Maksymalizuj"));
    m_maximise->setAccessibleName(m_maximise->toolTip());
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    // The event goes to the window, not to its children, hence the filter. It arrives after the
    // change, so isMaximized() already gives the new state.
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        showMaximisedState(window()->isMaximized());
    return QWidget::eventFilter(watched, event);
}

void Ribbon::showEvent(QShowEvent *event)
{
    // The filter is installed at the first show and not in the constructor, where the ribbon may
    // not yet be inside its final window. The flag keeps later shows from installing it again.
    if (!m_watchingWindow) {
        m_watchingWindow = true;
        window()->installEventFilter(this);
    }
    // The window may have been maximised before the filter was in place, so the button is brought
    // into line here.
    showMaximisedState(window()->isMaximized());
    QWidget::showEvent(event);
}

bool Ribbon::onCaption(const QMouseEvent *event) const
{
    // Measured from the ribbon's top edge across its whole width: 25 is on the caption, 26 is not.
    // Presses on the caption buttons do not get here, since the buttons accept them.
    return event->position().y() < kCaptionHeight;
}

// The window is moved only once the pointer has been dragged: a move started
// at the press hands the pointer to the window system, which would then keep
// the second click of a double-click for itself.
void Ribbon::mousePressEvent(QMouseEvent *event)
{
    // A point of (-1, -1) means that no drag is pending. A press inside the ribbon has no negative
    // x, so mouseMoveEvent() needs to test x alone.
    m_dragFrom = event->button() == Qt::LeftButton && onCaption(event) ? event->position().toPoint() : QPoint(-1, -1);
    QWidget::mousePressEvent(event);
}

void Ribbon::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragFrom.x() >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the signal, so one press gives at most one captionDragged, however far
        // the pointer goes on. With a drag distance of 10, a move of 6 across and 4 down is
        // enough.
        m_dragFrom = QPoint(-1, -1);
        emit captionDragged();
    }
    QWidget::mouseMoveEvent(event);
}

void Ribbon::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragFrom = QPoint(-1, -1);
    QWidget::mouseReleaseEvent(event);
}

void Ribbon::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double-click as this event, not as a press, so no drag can
    // start from it. The signal is the same as the button's, so its receiver has to decide between
    // maximising and restoring.
    m_dragFrom = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton && onCaption(event))
        emit maximiseClicked();
    QWidget::mouseDoubleClickEvent(event);
}
