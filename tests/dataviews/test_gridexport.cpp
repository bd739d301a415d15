// "Kopiuj" and "Zapisz jako CSV…" of the list grids.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "dataviews/dbgrid.h"
#include "dataviews/gridexport.h"
#include "tests/common/listtesting.h"
#include "tests/common/testutil.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Each test works on a new three-row table and one grid over it. init() moves Kwota to the front
// and hides Ukryta, which is why the expected texts read Kwota, Nazwa, Data and never hold x, y or
// z.
class TestGridExport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void contextMenuOffersTheCommands();
    void sortedGridExportsInItsOrder();
    void copyTakesSelectedRowWithTitles();
    void csvHoldsEveryShownRowAsShown();
    void csvQuotesAndDefuses_data();
    void csvQuotesAndDefuses();
    void saveWritesChosenFile();
    void cancelledDialogWritesNothing();
    void unwritableFileIsReportedAndLeavesNothing_data();
    void unwritableFileIsReportedAndLeavesNothing();

private:
    DBGrid *grid() { return m_grid.get(); }
    // No test creates the exporter: it is looked up by object name among the grid's children and
    // lives no longer than m_grid. The result is null if there is none, which
    // contextMenuOffersTheCommands() checks.
    GridExport *exporter() { return m_grid->findChild<GridExport *>(QStringLiteral("GridExport")); }
    QStringList csvLines();

    std::unique_ptr<QTemporaryDir> m_dir; // where the files are saved
    std::unique_ptr<listtesting::Table> m_table;
    Dataset *m_ds = nullptr;
    // Declared after m_table because it reads that table's source; members are destroyed in
    // reverse order, so the grid goes first.
    std::unique_ptr<DBGrid> m_grid;
};

void TestGridExport::init()
{
    // The expected texts are in Polish form, such as 12,5 and 31.12.2016. The default locale holds
    // for the whole process and is not restored afterwards.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The second row carries the hard cases: quotes and a semicolon in the name, and NULL for both
    // the date and the amount.
    m_table = std::make_unique<listtesting::Table>(
        QStringLiteral("CREATE TABLE kontrahenci (id INTEGER, NAZWA TEXT, DATA DATE, KWOTA REAL, UKRYTA TEXT);"
                       "INSERT INTO kontrahenci VALUES (1, 'Żółw sp. z o.o.', '2015-03-01', 12.5, 'x');"
                       "INSERT INTO kontrahenci VALUES (2, 'Firma \"Bis\"; Kraków', NULL, NULL, 'y');"
                       "INSERT INTO kontrahenci VALUES (3, 'Trzecia', '2016-12-31', -3, 'z');"),
        QStringLiteral("kontrahenci"));
    m_ds = &m_table->dataset;
    m_grid = std::make_unique<DBGrid>(&m_table->source,
                                      QList<DatasetModel::Column>{{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                                                  {QStringLiteral("DATA"), QStringLiteral("Data")},
                                                                  {QStringLiteral("KWOTA"), QStringLiteral("Kwota")},
                                                                  {QStringLiteral("UKRYTA"), QStringLiteral("Ukryta")}});
    m_grid->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    // The user moved "Kwota" first and the grid hides a column.
    m_grid->horizontalHeader()->moveSection(2, 0);
    // Columns are hidden by logical index, which moving a section does not change, so 3 is still
    // Ukryta.
    m_grid->setColumnHidden(3, true);
    m_grid->resize(600, 300);
    m_grid->show();
}

void TestGridExport::cleanup()
{
    // The grid goes before the table whose source it reads.
    m_grid.reset();
    m_table.reset();
    m_dir.reset();
}

// Drops the three bytes of the byte order mark and splits at CR LF. The last line ends with a
// break too, so the list closes with an empty string: a title and three rows give five entries. A
// lone line feed inside a value does not split it.
QStringList TestGridExport::csvLines()
{
    const QByteArray bytes = GridExport::csv(grid());
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
}

void TestGridExport::contextMenuOffersTheCommands()
{
    QVERIFY(exporter());
    QCOMPARE(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction *a : grid()->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{"Kopiuj", "Zapisz jako CSV…", "Drukuj…"}));

    // The menu really opens on a right click.
    QString shown;
    // The menu runs its own event loop and holds up sendEvent() below, so its reader has to be
    // scheduled beforehand and fires while the menu is open. If no menu opens, `shown` stays empty
    // and the comparison fails.
    QTimer::singleShot(100, this, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                shown += a->text() + u'|';
            // Ends the menu's loop, which lets sendEvent() return.
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 40), grid()->viewport()->mapToGlobal(QPoint(20, 40)));
    QApplication::sendEvent(grid()->viewport(), &event);
    QCOMPARE(shown, QStringLiteral("Kopiuj|Zapisz jako CSV…|Drukuj…|"));
}

void TestGridExport::sortedGridExportsInItsOrder()
{
    DBGrid sorted(&m_table->source, {{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                     {QStringLiteral("KWOTA"), QStringLiteral("Kwota")}});
    sorted.setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    sorted.setSortable();
    // Column 1 here is Kwota, as this grid has its own column list. Descending order gives 12,5,
    // then -3, then the row without an amount.
    sorted.sortByColumn(1, Qt::DescendingOrder);
    const QStringList lines = QString::fromUtf8(GridExport::csv(&sorted).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines, (QStringList{"Nazwa;Kwota", "Żółw sp. z o.o.;12,5", "Trzecia;-3",
                                 "\"Firma \"\"Bis\"\"; Kraków\";", ""}));
    // Record 2, counted from 0, is Trzecia, though the sorted grid shows it second. viewIndex()
    // finds the row to select, and the copied text proves that it is the same record.
    m_ds->setRecNo(2);
    sorted.selectionModel()->setCurrentIndex(sorted.viewIndex(2, 0), QItemSelectionModel::ClearAndSelect
                                                                          | QItemSelectionModel::Rows);
    QCOMPARE(GridExport::selectedRowsText(&sorted), QStringLiteral("Nazwa\tKwota\nTrzecia\t-3\n"));
}

void TestGridExport::copyTakesSelectedRowWithTitles()
{
    m_ds->setRecNo(1);
    // Emptied first, so that text left from earlier cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    exporter()->copyAction()->trigger();
    // The record has neither amount nor date, yet both tabs remain, so the name still lands under
    // its own title when pasted.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Kwota\tNazwa\tData\n\t\"Firma \"\"Bis\"\"; Kraków\"\t\n"));

    // Ctrl+C on the grid does the same.
    m_ds->setRecNo(2);
    grid()->activateWindow();
    // Qt delivers shortcuts only within the active window, so the key press has to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(grid()));
    grid()->setFocus();
    QTest::keySequence(grid(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kwota\tNazwa\tData\n-3\tTrzecia\t31.12.2016\n"));
}

void TestGridExport::csvHoldsEveryShownRowAsShown()
{
    const QByteArray bytes = GridExport::csv(grid());
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding and read the
    // Polish letters correctly.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(csvLines(), (QStringList{"Kwota;Nazwa;Data",
                                      "12,5;Żółw sp. z o.o.;01.03.2015",
                                      ";\"Firma \"\"Bis\"\"; Kraków\";",
                                      "-3;Trzecia;31.12.2016",
                                      ""}));
    // A filtered list saves only what it shows.
    m_ds->setFilterText(QStringLiteral("id=3"));
    m_ds->setFiltered(true);
    // Title, the one matching row and the empty string after the last line break.
    QCOMPARE(csvLines().size(), 3);
}

void TestGridExport::csvQuotesAndDefuses_data()
{
    QTest::addColumn<QString>("value");
    // The field exactly as it stands in the file, with any surrounding quotes. A quote inside the
    // value is doubled, and the whole field is then quoted.
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Kowalski" << "Kowalski";
    QTest::newRow("semicolon") << "a;b" << "\"a;b\"";
    QTest::newRow("quote") << "5\" dysk" << "\"5\"\" dysk\"";
    QTest::newRow("line break") << "ul. Długa\nKraków" << "\"ul. Długa\nKraków\"";
    QTest::newRow("leading blank") << " x" << "\" x\"";
    // The separator is a semicolon, so a comma needs no quoting.
    QTest::newRow("comma stays bare") << "1,5 t" << "1,5 t";
    // The apostrophe in front makes a spreadsheet take the cell for text instead of working it
    // out. The next two rows show that a leading plus alone does not call for it: a phone number
    // of digits and blanks is kept as it is.
    QTest::newRow("formula") << "=SUMA(A1)" << "'=SUMA(A1)";
    QTest::newRow("call after plus") << "+cmd|' /C calc'!A0" << "'+cmd|' /C calc'!A0";
    QTest::newRow("phone stays") << "+48 22 123 45 67" << "+48 22 123 45 67";
}

void TestGridExport::csvQuotesAndDefuses()
{
    QFETCH(QString, value);
    QFETCH(QString, written);
    m_ds->first();
    m_ds->edit();
    m_ds->setFieldValue(QStringLiteral("NAZWA"), value);
    m_ds->post();
    // Cuts the name out of the first record's line. For a;b the line is 12,5;"a;b";01.03.2015:
    // section() drops the amount but keeps later semicolons, and chopped() takes the 11 characters
    // of the date and its separator off the end, leaving "a;b".
    QCOMPARE(csvLines().at(1).section(u';', 1).chopped(QStringLiteral(";01.03.2015").size()), written);
}

void TestGridExport::saveWritesChosenFile()
{
    QString suggested;
    // Stands in for the file dialog: it receives the suggested name and returns the chosen path.
    // The path comes back without an extension, and the file is then looked for under
    // kontrahenci.csv, so the command has to add it.
    exporter()->setFileChooser([&](QWidget *, const QString &s) {
        suggested = s;
        return m_dir->filePath(QStringLiteral("kontrahenci"));
    });
    exporter()->saveAction()->trigger();
    QVERIFY(suggested.endsWith(QStringLiteral(".csv")));
    QFile file(m_dir->filePath(QStringLiteral("kontrahenci.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), GridExport::csv(grid()));
}

void TestGridExport::cancelledDialogWritesNothing()
{
    const QStringList before = QDir(m_dir->path()).entryList(QDir::Files);
    // An empty path is what the chooser returns when the user cancels.
    exporter()->setFileChooser([](QWidget *, const QString &) { return QString(); });
    exporter()->saveAction()->trigger();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), before);
}

void TestGridExport::unwritableFileIsReportedAndLeavesNothing_data()
{
    QTest::addColumn<QString>("target");
    // Nothing creates the folder "brak", so the file has no place to go. In the second case the
    // folder made by the test already bears the file's name.
    QTest::newRow("missing folder") << "brak/lista.csv";
    QTest::newRow("a folder in the way") << "folder.csv";
}

void TestGridExport::unwritableFileIsReportedAndLeavesNothing()
{
    QFETCH(QString, target);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.csv")));
    // Hidden entries are listed too, so a temporary file left behind under a dotted name would
    // also be noticed.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    exporter()->setFileChooser([&](QWidget *, const QString &) { return m_dir->filePath(target); });
    QString message;
    // Has to be set up before the trigger, because the message box blocks until it is answered.
    testutil::acceptNextMessageBox(&message);
    exporter()->saveAction()->trigger();
    QVERIFY2(message.startsWith(QStringLiteral("Nie można")), qPrintable(message));
    // The message must name the file: for brak/lista.csv that is lista.csv, the part after the
    // last slash.
    QVERIFY(message.contains(target.section(u'/', -1)));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

QTEST_MAIN(TestGridExport)
#include "test_gridexport.moc"
