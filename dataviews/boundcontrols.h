#pragma once

#include "dataviews/dateedit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

class DataSource;

// Data-bound controls: they show a column of the data source's current row
// and, when the user changes them, put a browsing dataset into edit state and
// write the value into the row. Nothing is written while the dataset is closed,
// has no current row or lacks the column (the control is then empty and
// read-only). A change the data layer refuses is reported in the standard
// error box and the control shows the row's value again.

class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    DBEdit(DataSource *source, const QString &field, QWidget *parent = nullptr);
    const QString &field() const { return m_field; }
    void refresh(); // reread from the current row

private:
    void userEdited(const QString &text);
    DataSource *m_source;
    QString m_field;
    bool m_updating = false;
};

class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    DBMemo(DataSource *source, const QString &field, QWidget *parent = nullptr);
    const QString &field() const { return m_field; }
    void refresh();

private:
    void userEdited();
    DataSource *m_source;
    QString m_field;
    bool m_updating = false;
};

// A bound date field (see DateEdit). A null date shows as an empty field;
// what the user types is stored as soon as it names a date, an emptied field
// stores null, and text that names no date is never stored.
class DBDateEdit : public DateEdit
{
    Q_OBJECT
public:
    DBDateEdit(DataSource *source, const QString &field, QWidget *parent = nullptr);
    const QString &field() const { return m_field; }
    void refresh();
    // Shows the date and writes it into the row as a user change would.
    void setDateAndStore(const QDate &date);
    // The date shown, or a null QDate when the field is empty or holds no date.
    QDate shownDate() const { return date(); }

private:
    void userChanged();
    DataSource *m_source;
    QString m_field;
    QVariant m_stored; // the row's value as last shown or written
    bool m_updating = false;
};
