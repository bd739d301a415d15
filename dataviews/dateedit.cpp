/*
 * Keeps a date as the text of a line edit and parses that text whenever the date is asked for, so
 * there is no second copy to fall out of step. Stored values, arrow steps, calendar picks and
 * tidying go through setText, and like typing they end in textWasChanged, which sets the refused
 * look and notes whether the user made the change. Refusing is split in two: refuseInput queues,
 * and showRefusal opens the box once the event that caused it is over.
 */
#include "dataviews/dateedit.h"

#include "data/datetext.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Brings forward every tab page that holds the widget, so a refused field is seen.
void bringForward(QWidget *w)
{
    // The climb goes on to the top window, so a field on a tab page inside another tab page has
    // both switched.
    for (QWidget *page = w; page; page = page->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        if (!stack)
            continue;
        // A QTabWidget keeps its pages in an inner QStackedWidget; switching through the tab
        // widget keeps its tab bar in step with the page.
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
}

// A small calendar sheet, drawn once: asking the style for a stock icon in
// every date field costs an icon-theme search each and slows start-up.
QIcon calendarIcon()
{
    static const QIcon icon = [] {
        QPixmap sheet(16, 16);
        sheet.fill(Qt::transparent);
        QPainter p(&sheet);
        const QColor ink(70, 70, 70);
        p.setPen(ink);
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 12);
        // With its one-pixel outline the sheet above spans x 1 to 14, hence a band 14 wide rather
        // than 13.
        p.fillRect(1, 2, 14, 4, ink);
        // Six day marks of 2 by 2 pixels, at x 3, 7 and 11 and y 8 and 11.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.fillRect(3 + 4 * col, 8 + 3 * row, 2, 2, ink);
        return QIcon(sheet);
    }();
    return icon;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    QAction *open = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("calendarButton"));
    open->setText(QStringLiteral("Kalendarz"));
    open->setToolTip(QStringLiteral("Kalendarz (F4)"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
    // textChanged, unlike textEdited, also fires for setText, so the look follows values set by
    // code.
    connect(this, &QLineEdit::textChanged, this, &DateEdit::textWasChanged);
}

QString DateEdit::displayFormat() const
{
    return QLatin1String(datetext::displayFormat);
}

void DateEdit::showValue(const QVariant &value)
{
    // setText emits textChanged before it returns, so textWasChanged runs while the flag is still
    // up.
    QScopedValueRollback guard(m_showingValue, true);
    const QString text = value.isNull()                          ? QString()
                         : value.typeId() == QMetaType::QDate     ? datetext::format(value.toDate())
                                                                  : value.toString();
    if (text != this->text())
        setText(text);
    // Cleared even when the text stayed the same, since what was typed before now counts as the
    // stored value.
    m_userChanged = false;
}

// Leaves m_showingValue down, so a text changed by a pick or a step counts as the user's.
void DateEdit::setDate(const QDate &date)
{
    const QString text = datetext::format(date);
    if (text != this->text())
        setText(text);
}

QDate DateEdit::date() const
{
    return datetext::parse(text());
}

bool DateEdit::isInputAcceptable() const
{
    return text().trimmed().isEmpty() || date().isValid();
}

// A stored value that is no date is not acceptable, yet it is not unfinished until the user
// changes the text.
bool DateEdit::hasUnfinishedInput() const
{
    return m_userChanged && !isInputAcceptable();
}

void DateEdit::textWasChanged()
{
    if (!m_showingValue)
        m_userChanged = true;
    const bool refused = !isInputAcceptable();
    if (refused) {
        // The normal look is saved only on the step from good to refused; saving it again at the
        // next keystroke would keep the red ground as normal.
        if (!m_refusedLook) {
            m_ownPalette = testAttribute(Qt::WA_SetPalette);
            m_normalPalette = palette();
            m_normalToolTip = toolTip();
        }
        QPalette look = m_normalPalette;
        look.setColor(QPalette::Base, QColor(255, 215, 215));
        setPalette(look);
        setToolTip(datetext::notADateMessage(text()));
    } else if (m_refusedLook) {
        // An empty palette means "inherit", as before the text was refused.
        setPalette(m_ownPalette ? m_normalPalette : QPalette());
        setToolTip(m_normalToolTip);
    }
    m_refusedLook = refused;
}

void DateEdit::refuseInput()
{
    // Further calls before the queued one runs are dropped, so one event cannot bring up two
    // boxes.
    if (m_refusalPending)
        return;
    m_refusalPending = true;
    QTimer::singleShot(0, this, &DateEdit::showRefusal);
}

void DateEdit::showRefusal()
{
    m_refusalPending = false;
    // By now the text may have been corrected or emptied, or the window closed, and then there is
    // nothing to tell.
    if (isInputAcceptable() || !window()->isVisible())
        return;
    bringForward(this);
    QPointer<DateEdit> self(this);
    QMessageBox::warning(window(), QStringLiteral("Nieprawidłowa data"), datetext::notADateMessage(text()));
    if (!self) // a cell editor may be closed meanwhile
        return;
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

// Puts a typed date into its usual form once the user is done with it.
void DateEdit::tidyText()
{
    const QDate d = date();
    if (d.isValid() && datetext::format(d) != text())
        setText(datetext::format(d));
}

void DateEdit::stepBy(int steps)
{
    // Text that is no date has a null date() like an empty field, and without this test a step
    // would replace it with today.
    if (isReadOnly() || !isInputAcceptable())
        return;
    const QDate d = date();
    setDate(d.isValid() ? d.addDays(steps) : QDate::currentDate());
    // A date typed next replaces the one stepped to.
    selectAll();
}

QCalendarWidget *DateEdit::calendarWidget()
{
    if (!m_calendar) {
        // The popup is a child of the field and is destroyed with it; it is built once and then
        // reused.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setAccessibleName(QStringLiteral("Kalendarz"));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::picked);
        // activated adds the Enter key to the mouse click, so a day can be taken from the
        // keyboard.
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::picked);
    }
    return m_calendar;
}

void DateEdit::showCalendar()
{
    if (isReadOnly())
        return;
    QCalendarWidget *calendar = calendarWidget();
    // An empty field opens on the current month.
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    calendar->setSelectedDate(shown);
    // The calendar is reused, and selecting the date it already has need not bring back a page the
    // user leafed away from.
    calendar->setCurrentPage(shown.year(), shown.month());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(rect().bottomLeft());
    if (const QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        // A popup that would pass the screen's bottom goes above the field: with the field from y
        // 976 to 1000, a height of 200 and the room ending at 1079, 1200 is too low and the popup
        // starts at 776.
        if (at.y() + m_popup->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // The inner max keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen, as std::clamp requires.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    // focusOutEvent leaves the text alone for this reason, so opening the calendar neither tidies
    // nor refuses it.
    calendar->setFocus(Qt::PopupFocusReason);
}

bool DateEdit::isCalendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void DateEdit::picked(const QDate &date)
{
    m_popup->hide();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the numeric keypad carry KeypadModifier, which would make them fail the NoModifier
    // test.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->key() == Qt::Key_Down && mods == Qt::AltModifier) {
            showCalendar();
            return;
        }
        if (mods == Qt::NoModifier) {
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        break;
    case Qt::Key_F4:
        showCalendar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isInputAcceptable()) {
            refuseInput();
            // The press ends here, so it does not reach a dialog and set off its default button.
            event->accept();
            return;
        }
        // Comes before the base emits returnPressed, so that receivers find the date in its usual
        // form.
        tidyText();
        break;
    default:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click into a filled field selects the whole date, so that a date
    // typed next replaces it rather than running into it. Deferred: the
    // click's own press would drop the selection.
    if (event->reason() == Qt::MouseFocusReason && !text().isEmpty())
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    // Opening a popup or switching windows does not mean the user is done with the field, so the
    // text stays as typed.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        tidyText();
        // Leaving by keyboard past text that is not a date is refused at once;
        // a click elsewhere is not, so "Anuluj" can always be clicked.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !isInputAcceptable())
            refuseInput();
    }
    // Called last because the base emits editingFinished, whose receivers should see the tidied
    // text.
    QLineEdit::focusOutEvent(event);
}
