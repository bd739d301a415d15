#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QTableView;
class QWidget;

// "Kopiuj" and "Zapisz jako CSV…" in a list grid's context menu, for taking a
// list into a spreadsheet. Both take the visible columns in their on-screen
// order under their titles, and every value as the grid shows it (dates as
// dd.MM.yyyy, numbers in the program's locale).
//
// "Kopiuj" puts the selected rows on the clipboard, tab-separated. "Zapisz jako
// CSV…" writes every row the list shows as UTF-8 with a byte-order mark,
// separated by semicolons and quoted the way spreadsheets in Polish settings
// read them. A file that cannot be written is reported and nothing of it is left.
class GridExport : public QObject
{
    Q_OBJECT
public:
    // Asks for the file to save to; an empty answer cancels. Tests replace it.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggestedPath)>;

    // Adds the two commands to the view (a child object named "GridExport").
    static GridExport *install(QTableView *view);

    explicit GridExport(QTableView *view);

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    QAction *copyAction() const { return m_copy; }
    QAction *saveAction() const { return m_save; }

    // The texts, without touching the clipboard or a file.
    static QString selectedRowsText(const QTableView *view);
    static QByteArray csv(const QTableView *view); // throws DataError when the rows cannot be read
    // Writes all or nothing; returns a Polish error text, empty on success.
    static QString writeFile(const QString &path, const QByteArray &bytes);

public slots:
    void copySelectedRows();
    void saveAsCsv();

private:
    QTableView *m_view;
    QAction *m_copy;
    QAction *m_save;
    FileChooser m_chooser;
};
