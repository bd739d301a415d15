#include "dataviews/boundcontrols.h"


#include "data/dataset.h"
#include "data/datasource.h"
#include "dataviews/errorbox.h"

#include <QDate>
#include <QScopedValueRollback>

namespace {

// The dataset a control may show and write, or null while there is nothing to
// show (a file older than the program may lack a column it could not add).
Dataset *rowDataset(DataSource *source, const QString &field)
{
    Dataset *d = source ? source->dataset() : nullptr;
    return d && d->isOpen() && d->hasCurrentRow() && d->fieldIndex(field) >= 0 ? d : nullptr;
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
// False, after the error box, when the data layer refused it.
bool storeUserValue(QWidget *control, DataSource *source, const QString &field, const QVariant &value)
{
    Dataset *d = rowDataset(source, field);
    if (!d)
        return true;
    return errorbox::guard(control, [&] {
        source->beginUserEdit();
        if (d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit)
            d->setFieldValue(field, value);
    });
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
    Dataset *d = rowDataset(m_source, m_field);
    setReadOnly(!d);
    const QString text = d ? valueText(d->fieldValue(m_field)) : QString();
    if (text != this->text())
        setText(text);
}

void DBEdit::userEdited(const QString &text)
{
    if (m_updating)
        return;
    bool stored = true;
    {
        QScopedValueRollback guard(m_updating, true);
        stored = storeUserValue(this, m_source, m_field, text);
    }
    if (!stored)
        refresh();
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
    Dataset *d = rowDataset(m_source, m_field);
    setReadOnly(!d);
    const QString text = d ? valueText(d->fieldValue(m_field)) : QString();
    if (text != toPlainText())
        setPlainText(text);
}

void DBMemo::userEdited()
{
    if (m_updating)
        return;
    bool stored = true;
    {
        QScopedValueRollback guard(m_updating, true);
        stored = storeUserValue(this, m_source, m_field, toPlainText());
    }
    if (!stored)
        refresh();
}

// --- DBDateEdit -----------------------------------------------------------------

DBDateEdit::DBDateEdit(DataSource *source, const QString &field, QWidget *parent)
    : DateEdit(parent), m_source(source), m_field(field)
{
    // Every way text arrives (typing, paste, drop, input method, accessibility)
    // ends in textChanged; the control's own refresh is guarded.
    connect(this, &QLineEdit::textChanged, this, &DBDateEdit::userChanged);
    followSource(this, source);
    refresh();
}

void DBDateEdit::refresh()
{
    // While the control itself is storing, the dataset's echo must not overwrite what the user typed.
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    Dataset *d = rowDataset(m_source, m_field);
    setReadOnly(!d);
    const QVariant value = d ? d->fieldValue(m_field) : QVariant();
    // Another field's change of the row being edited leaves a date that is
    // still being mended in front of the user.
    const bool editing = d && (d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit);
    if (editing && hasUnfinishedInput() && value == m_stored)
        return;
    m_stored = value;
    showValue(value);
}

void DBDateEdit::setDateAndStore(const QDate &date)
{
    setDate(date);
}

void DBDateEdit::userChanged()
{
    if (m_updating)
        return;
    // Text that names no date leaves the stored value alone; the field shows
    // it as refused until it is mended or the edit is cancelled.
    const QDate d = date();
    if (!d.isValid() && !text().trimmed().isEmpty())
        return;
    bool stored = true;
    {
        QScopedValueRollback guard(m_updating, true);
        const QVariant before = m_stored;
        m_stored = d.isValid() ? QVariant(d) : QVariant();
        stored = storeUserValue(this, m_source, m_field, m_stored);
        if (!stored)
            m_stored = before;
    }
    if (!stored)
        refresh();
}
