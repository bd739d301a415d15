#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QFrame;

// A date typed as Polish users write it (see datetext) or picked from a
// calendar. The text is free while it is typed, so nothing a user types is
// turned into another date: text that names no date is shown on a light red
// ground and refused with a message on Enter, on Tab and when a record dialog
// is to be stored. Up and Down move by a day; F4, Alt+Down or the button at
// the right open the calendar.
class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // Shows a stored value without counting it as typed: a date, nothing for
    // null, any other value as its text.
    void showValue(const QVariant &value);
    // Shows the date as a user pick would; a null date empties the field.
    void setDate(const QDate &date);
    // The date shown; null when the field is empty or holds no date.
    QDate date() const;

    // Empty, or a date.
    bool isInputAcceptable() const;
    // The user has changed the text into something that is not a date.
    bool hasUnfinishedInput() const;
    // Tells the user, once the current event is over, that the text is not a
    // date, and returns them to the field with what they typed.
    void refuseInput();

    bool calendarPopup() const { return true; }
    QString displayFormat() const;
    QCalendarWidget *calendarWidget(); // created when first needed
    void showCalendar();
    bool isCalendarShown() const;

    // From an empty field the arrows start at today.
    virtual void stepBy(int steps);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void textWasChanged();
    void showRefusal();
    void picked(const QDate &date);
    void tidyText();

    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    bool m_showingValue = false;
    bool m_userChanged = false;
    bool m_refusalPending = false;
    // While the text names no date: the look to return to.
    bool m_refusedLook = false;
    bool m_ownPalette = false;
    QPalette m_normalPalette;
    QString m_normalToolTip;
};
