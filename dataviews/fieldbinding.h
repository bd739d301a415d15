#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class DataSource;
class QWidget;

// What links one data-bound control to a column of its data source: it shows
// the current row's value whenever the row, its values or the dataset's state
// change, and writes what the user changes back into the row, putting a
// browsing dataset into edit state first. Nothing is written while the dataset
// is closed, has no current row or lacks the column; the control then shows
// nothing and is read-only. A change the data layer refuses is reported in
// the standard error box and the control shows the row's value again.
class FieldBinding : public QObject
{
public:
    // What the control is to show.
    struct Shown
    {
        bool available = false; // a row with the column: the control may be edited
        QVariant value;         // the row's value (null when not available)
        bool editing = false;   // the row is being inserted or edited
    };
    using Show = std::function<void(const Shown &)>;

    // `show` puts a value into the control; the control calls refresh() once it is built.
    FieldBinding(QWidget *control, DataSource *source, const QString &field, Show show);

    const QString &field() const { return m_field; }
    // Shows the current row's value, except while the binding itself is storing:
    // the dataset's echo must not overwrite what the user typed.
    void refresh();
    // True while refresh() or store() runs: text the control changes then is not the user's.
    bool isUpdating() const { return m_updating; }
    // Writes a value the user gave; false, after the error box and a refresh,
    // when the data layer refused it. Ignored (true) while updating.
    bool store(const QVariant &value);

private:
    QWidget *m_control;
    DataSource *m_source;
    QString m_field;
    Show m_show;
    bool m_updating = false;
};

// The text a bound control shows for a value: dates as dd.MM.yyyy, null as nothing.
QString boundText(const QVariant &value);
