/*
 * Turns a table view into delimited text: the selected rows for the clipboard, or the whole list
 * for a CSV file. Both routes take columns and cell texts from listcontents and build each line
 * with line(), differing in the separator, the line ending and the rows they take. The object and
 * its two actions are children of the view, and the actions trigger the copy and save slots.
 */
#include "dataviews/gridexport.h"

#include "dataviews/datasetmodel.h"
#include "dataviews/errorbox.h"
#include "dataviews/listcontents.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <algorithm>

namespace {

// A text that a spreadsheet would run as a formula is kept as text. Leading
// '+' and '-' are left alone unless the text looks like a call, so that
// phone numbers and negative amounts stay as they are.
QString defused(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    // For example, "=A1" becomes "'=A1" and "-SUM(A1)" becomes "'-SUM(A1)", while "-12,50" has
    // none of the three marks and stays as it is.
    const bool formula = first == u'=' || first == u'@'
                         || ((first == u'+' || first == u'-')
                             && (text.contains(u'(') || text.contains(u'!') || text.contains(u'|')));
    return formula ? u'\'' + text : text;
}

QString quoted(const QString &text, QChar separator)
{
    // What needs quoting depends on the separator: a;b is quoted in the CSV but stays bare between
    // tabs. Space at either end counts too, as a reader might trim it from an unquoted value.
    const bool needs = text.contains(separator) || text.contains(u'"') || text.contains(u'\n')
                       || text.contains(u'\r') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needs)
        return text;
    QString inner = text;
    // Inner quotes are doubled before the outer pair goes on, so the outer pair stays single: 5"
    // rura becomes "5"" rura".
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString line(const QStringList &cells, QChar separator)
{
    QStringList out;
    out.reserve(cells.size());
    // Defusing comes first so that the apostrophe lands inside the quotes: =A1;B1 in a CSV line
    // becomes "'=A1;B1".
    for (const QString &c : cells)
        out << quoted(defused(c), separator);
    return out.join(separator);
}

QStringList titles(const QTableView *view, const QList<int> &columns)
{
    QStringList out;
    for (int c : columns)
        out << listcontents::title(view, c);
    return out;
}

QStringList rowCells(const QTableView *view, int row, const QList<int> &columns)
{
    QStringList out;
    out.reserve(columns.size());
    for (int c : columns)
        out << listcontents::text(view, row, c);
    return out;
}

QString chooseFile(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz jako CSV"), suggested,
                                        QStringLiteral("Pliki CSV (*.csv)"));
}

} // namespace

GridExport *GridExport::install(QTableView *view)
{
    return new GridExport(view);
}

GridExport::GridExport(QTableView *view) : QObject(view), m_view(view), m_chooser(&chooseFile)
{
    setObjectName(QStringLiteral("GridExport"));
    m_copy = new QAction(QStringLiteral("Kopiuj"), view);
    m_copy->setObjectName(QStringLiteral("Kopiuj"));
    m_copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the view itself has the focus, so several grids in one window
    // do not compete for the same keys.
    m_copy->setShortcutContext(Qt::WidgetShortcut);
    m_copy->setStatusTip(QStringLiteral("Kopiuje zaznaczone wiersze do schowka, z tytułami kolumn"));
    m_save = new QAction(QStringLiteral("Zapisz jako CSV…"), view);
    m_save->setObjectName(QStringLiteral("ZapiszCSV"));
    m_save->setStatusTip(QStringLiteral("Zapisuje całą listę w pliku CSV dla arkusza kalkulacyjnego"));
    connect(m_copy, &QAction::triggered, this, &GridExport::copySelectedRows);
    connect(m_save, &QAction::triggered, this, &GridExport::saveAsCsv);
    view->addAction(m_copy);
    view->addAction(m_save);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QString GridExport::selectedRowsText(const QTableView *view)
{
    // The selection lists cells, so a row turns up once per selected column and in the order of
    // selecting. Duplicates are skipped and the rows sorted: picking row 5 and then row 2 copies
    // 2, 5.
    QList<int> rows;
    if (const QItemSelectionModel *selection = view->selectionModel())
        for (const QModelIndex &index : selection->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
    std::sort(rows.begin(), rows.end());
    // No selection gives an empty text without the title line, which copySelectedRows() takes as a
    // sign to leave the clipboard alone.
    if (rows.isEmpty())
        return QString();
    const QList<int> columns = listcontents::shownColumns(view);
    QString text = line(titles(view, columns), u'\t') + u'\n';
    for (int row : rows)
        text += line(rowCells(view, row, columns), u'\t') + u'\n';
    return text;
}

QByteArray GridExport::csv(const QTableView *view)
{
    const QList<int> columns = listcontents::shownColumns(view);
    QString text = line(titles(view, columns), u';') + QStringLiteral("\r\n");
    // The remaining rows are read before rowCount() is taken; otherwise the file could end at the
    // last row read so far.
    if (const DatasetModel *datasetModel = DatasetModel::under(view->model()))
        datasetModel->readAllRows();
    const int rows = view->model()->rowCount();
    for (int row = 0; row < rows; ++row)
        text += line(rowCells(view, row, columns), u';') + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString GridExport::writeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    // The system's own reason is not in Polish; the usual ones are said here.
    if (!target.absoluteDir().exists())
        return QStringLiteral("Nie można zapisać pliku „%1”: nie ma folderu „%2”.")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target.absolutePath()));
    if (target.isDir())
        return QStringLiteral("Nie można zapisać pliku „%1”: w tym miejscu jest folder o tej nazwie.")
            .arg(QDir::toNativeSeparators(path));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Nie można utworzyć pliku „%1”: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting(), so that the message tells of the failed write itself.
        const QString error = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Nie można zapisać pliku „%1”: %2").arg(QDir::toNativeSeparators(path), error);
    }
    if (!file.commit())
        return QStringLiteral("Nie można zapisać pliku „%1”: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

void GridExport::copySelectedRows()
{
    const QString text = selectedRowsText(m_view);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void GridExport::saveAsCsv()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = m_chooser(m_view, QDir(folder).filePath(QStringLiteral("lista.csv")));
    if (path.isEmpty())
        return;
    // Only a name without a suffix is completed: "lista" becomes "lista.csv", "lista.txt" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // csv() is evaluated before writeFile() is entered, so a DataError while reading the rows ends
    // the save before the target is touched.
    errorbox::guard(m_view, [&] {
        const QString error = writeFile(path, csv(m_view));
        if (!error.isEmpty())
            QMessageBox::critical(m_view, QStringLiteral("Zapisz jako CSV"), error);
    });
}
