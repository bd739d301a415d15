/*
 * Keeps one control and one dataset column in step. Dataset signals lead to refresh(), which hands
 * a Shown to the control's callback, while store() carries the user's input the other way. Both
 * look the dataset up anew through rowDataset() and share m_updating, so neither can re-enter
 * through the signals or edits it causes.
 */
#include "dataviews/fieldbinding.h"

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

} // namespace

FieldBinding::FieldBinding(QWidget *control, DataSource *source, const QString &field, Show show)
    : m_control(control), m_source(source), m_field(field), m_show(std::move(show))
{
    // Without a dataset at this point nothing is connected, and the control then follows only
    // explicit refresh() calls.
    Dataset *d = source ? source->dataset() : nullptr;
    if (!d)
        return;
    connect(d, &Dataset::rowsReset, this, &FieldBinding::refresh);
    connect(d, &Dataset::currentChanged, this, &FieldBinding::refresh);
    connect(d, &Dataset::stateChanged, this, &FieldBinding::refresh);
    connect(d, &Dataset::rowChanged, this, [this, d](int row) {
        if (row == d->recNo())
            refresh();
    });
}

void FieldBinding::refresh()
{
    if (m_updating)
        return;
    QScopedValueRollback guard(m_updating, true);
    Shown shown;
    if (Dataset *d = rowDataset(m_source, m_field)) {
        shown.available = true;
        shown.value = d->fieldValue(m_field);
        shown.editing = d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit;
    }
    m_show(shown);
}

bool FieldBinding::store(const QVariant &value)
{
    if (m_updating)
        return true;
    bool stored = true;
    {
        // The inner block ends this rollback before the refresh() below, which would otherwise
        // return at once on m_updating and leave the refused text in the control.
        QScopedValueRollback guard(m_updating, true);
        if (Dataset *d = rowDataset(m_source, m_field)) {
            stored = errorbox::guard(m_control, [&] {
                m_source->beginUserEdit();
                // The state is looked at after beginUserEdit(), so a dataset still browsing then
                // is not written to.
                if (d->state() == Dataset::State::Insert || d->state() == Dataset::State::Edit)
                    d->setFieldValue(m_field, value);
            });
        }
    }
    if (!stored)
        refresh();
    return stored;
}

QString boundText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}
