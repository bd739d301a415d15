#pragma once

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

class DataSource;

// Data-bound controls: they show a column of the data source's current row
// and, when the user changes them, put a browsing dataset into edit state and
// write the value into the row. Nothing is written while the dataset is closed
// or has no current row (the control is then empty and read-only).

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

// A date-only picker. A null date shows as an empty box (the special-value
// text), and what the picker shows is what is stored.
class DBDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    DBDateEdit(DataSource *source, const QString &field, QWidget *parent = nullptr);
    const QString &field() const { return m_field; }
    void refresh();
    // Shows the date and writes it into the row as a user change would.
    void setDateAndStore(const QDate &date);
    // The date shown, or a null QDate in the empty state.
    QDate shownDate() const;

    // From the empty state, the arrows start at today, not at the sentinel date.
    void stepBy(int steps) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void userChanged(const QDate &date);
    void showCurrentMonthIfEmpty();
    DataSource *m_source;
    QString m_field;
    bool m_updating = false;
};
