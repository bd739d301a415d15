#pragma once

#include "dataviews/dateedit.h"
#include "dataviews/fieldbinding.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class DataSource;

// Data-bound controls: each shows a column of the data source's current row
// and writes what the user changes into it, through its FieldBinding (which
// says what happens when there is no row, and when a change is refused).
template <typename Widget>
class BoundControl : public Widget
{
public:
    const QString &field() const { return m_binding.field(); }
    void refresh() { m_binding.refresh(); } // reread from the current row

protected:
    BoundControl(DataSource *source, const QString &field, QWidget *parent, FieldBinding::Show show)
        : Widget(parent), m_binding(this, source, field, std::move(show))
    {
    }

    FieldBinding m_binding;
};

class DBEdit : public BoundControl<QLineEdit>
{
    Q_OBJECT
public:
    DBEdit(DataSource *source, const QString &field, QWidget *parent = nullptr);
};

class DBMemo : public BoundControl<QPlainTextEdit>
{
    Q_OBJECT
public:
    DBMemo(DataSource *source, const QString &field, QWidget *parent = nullptr);
};

// A bound date field (see DateEdit). A null date shows as an empty field;
// what the user types is stored as soon as it names a date, an emptied field
// stores null, and text that names no date is never stored.
class DBDateEdit : public BoundControl<DateEdit>
{
    Q_OBJECT
public:
    DBDateEdit(DataSource *source, const QString &field, QWidget *parent = nullptr);
    // Shows the date and writes it into the row as a user change would.
    void setDateAndStore(const QDate &date);
    // The date shown, or a null QDate when the field is empty or holds no date.
    QDate shownDate() const { return date(); }

private:
    void showRow(const FieldBinding::Shown &shown);
    void userChanged();
    QVariant m_stored; // the row's value as last shown or written
};
