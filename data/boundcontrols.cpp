#include "data/boundcontrols.h"


#include "data/dataset.h"
#include "data/datasource.h"

#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace {

// The dataset a control may show and write, or null while there is nothing to show.
Dataset *rowDataset(DataSource *source)
{
    Dataset *d = source ? source->dataset() : nullptr;
    return d && d->isOpen() && d->hasCurrentRow() ? d : nullptr;
}

QString valueText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// Writes one field as a user change: a browsing dataset goes into edit first.
void storeUserValue(DataSource *source, const QString &field, const QVariant &value)
{
    Dataset *d = rowDataset(source);
    if (!d)
        return;
    source->beginUserEdit();
    if (d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit)
        d->setFieldValue(field, value);
}

template <typename Control>
void followSource(Control *control, DataSource *source)
{
    Dataset *d = source ? source->dataset() : nullptr;
    if (!d)
        return;
    QObject::connect(d, &Dataset::rowsReset, control, &Control::refresh);
    QObject::connect(d, &Dataset::currentChanged, control, &Control::refresh);
    QObject::connect(d, &Dataset::stateChanged, control, &Control::refresh);
    QObject::connect(d, &Dataset::rowChanged, control, [control, d](int row) {
        if (row == d->recNo())
            control->refresh();
    });
}

} // namespace

// --- DBEdit -------------------------------------------------------------------

DBEdit::DBEdit(DataSource *source, const QString &field, QWidget *parent)
    : QLineEdit(parent), m_source(source), m_field(field)
{
    // textChanged, not textEdited: text set through the accessibility
    // interface (assistive tools, some input methods) comes without key
    // presses and must be stored too. The control's own refresh is guarded.
    connect(this, &QLineEdit::textChanged, this, &DBEdit::userEdited);
    followSource(this, source);
    refresh();
}

void DBEdit::refresh()
{
    // While the control itself is storing, the dataset's echo must not overwrite what the user typed.
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    Dataset *d = rowDataset(m_source);
    setReadOnly(!d);
    const QString text = d ? valueText(d->fieldValue(m_field)) : QString();
    if (text != this->text())
        setText(text);
}

void DBEdit::userEdited(const QString &text)
{
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    storeUserValue(m_source, m_field, text);
}

// --- DBMemo -------------------------------------------------------------------

DBMemo::DBMemo(DataSource *source, const QString &field, QWidget *parent)
    : QPlainTextEdit(parent), m_source(source), m_field(field)
{
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userEdited);
    followSource(this, source);
    refresh();
}

void DBMemo::refresh()
{
    // While the control itself is storing, the dataset's echo must not overwrite what the user typed.
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    Dataset *d = rowDataset(m_source);
    setReadOnly(!d);
    const QString text = d ? valueText(d->fieldValue(m_field)) : QString();
    if (text != toPlainText())
        setPlainText(text);
}

void DBMemo::userEdited()
{
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    storeUserValue(m_source, m_field, toPlainText());
}

// --- DBDateEdit -----------------------------------------------------------------

DBDateEdit::DBDateEdit(DataSource *source, const QString &field, QWidget *parent)
    : QDateEdit(parent), m_source(source), m_field(field)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The lowest date is the empty state: it shows as a blank and stores null.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateEdit::dateChanged, this, &DBDateEdit::userChanged);
    followSource(this, source);
    refresh();
}

void DBDateEdit::refresh()
{
    // While the control itself is storing, the dataset's echo must not overwrite what the user typed.
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    Dataset *d = rowDataset(m_source);
    setReadOnly(!d);
    QDate shown;
    if (d) {
        const QVariant v = d->fieldValue(m_field);
        shown = v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
    }
    const QDate target = shown.isValid() ? shown : minimumDate();
    if (date() != target)
        setDate(target);
}

QDate DBDateEdit::shownDate() const
{
    return date() == minimumDate() ? QDate() : date();
}

void DBDateEdit::stepBy(int steps)
{
    if (shownDate().isNull() && !isReadOnly()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}

// An empty picker opens its calendar on the current month, with nothing
// selected. The calendar is created only when first opened, which keeps the
// many pickers of the dialogs cheap to build at start-up.
void DBDateEdit::showCurrentMonthIfEmpty()
{
    if (shownDate().isNull() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void DBDateEdit::mousePressEvent(QMouseEvent *event)
{
    QDateEdit::mousePressEvent(event);
    showCurrentMonthIfEmpty();
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    QDateEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier))
        showCurrentMonthIfEmpty();
}

void DBDateEdit::setDateAndStore(const QDate &date)
{
    QScopedValueRollback guard(m_updating, true);
    setDate(date.isValid() ? date : minimumDate());
    storeUserValue(m_source, m_field, date.isValid() ? QVariant(date) : QVariant());
}

void DBDateEdit::userChanged(const QDate &date)
{
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    storeUserValue(m_source, m_field, date == minimumDate() ? QVariant() : QVariant(date));
}
