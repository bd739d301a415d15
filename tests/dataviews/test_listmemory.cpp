// Column layouts and splitters as the user left them, read back when the
// widgets are built again (as in the next run), and stored values that do
// not fit ignored.
#include "dataviews/dbgrid.h"
#include "dataviews/listmemory.h"
#include "dataviews/splittermemory.h"
#include "tests/common/listtesting.h"
#include "tests/common/testutil.h"

#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using listtesting::clickTitle;
using listtesting::dragColumn;

namespace {

// Made of the object names that buildGrid() gives the window and the grid. Change them together,
// or the cases will plant and look for layouts under a key the grid does not use.
const QString gridKey = QStringLiteral("Listy/okno/DBGrid3");

// Lists the logical column numbers from left to right as shown: with the third column dragged to
// the front the result is 2, 0, 1.
QList<int> visualOrder(const QHeaderView *titles)
{
    QList<int> order;
    for (int visual = 0; visual < titles->count(); ++visual)
        order << titles->logicalIndex(visual);
    return order;
}

// Goes past QSettings so that the file can hold bytes QSettings would not write itself. The folder
// is created first because it may not exist yet. A failed check marks the case as failed but
// returns only from this helper.
void writeSettingsFile(const QByteArray &bytes)
{
    const QString file = QSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestListMemory : public QObject
{
    Q_OBJECT

    std::unique_ptr<listtesting::Table> m_table;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window and replaced with it on each buildGrid(), so a grid or header pointer
    // taken before that call is dead after it.
    DBGrid *m_grid = nullptr;

    // The window with the contractors grid, built as a page builds it.
    void buildGrid(QList<DatasetModel::Column> columns = {{QStringLiteral("NAZWA"), QStringLiteral("NAZWA")},
                                                          {QStringLiteral("MIASTO"), QStringLiteral("MIASTO")},
                                                          {QStringLiteral("NUP"), QStringLiteral("NIP")}})
    {
        // The assignment destroys the previous window with its grid before the new grid is made,
        // so what the new one shows can only have come from the settings or the defaults.
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("okno"));
        m_grid = new DBGrid(&m_table->source, std::move(columns), m_window.get());
        m_grid->setObjectName(QStringLiteral("DBGrid3"));
        m_grid->setSortable();
        (new QVBoxLayout(m_window.get()))->addWidget(m_grid);
        m_window->resize(800, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QStringList shownNames() const { return listtesting::columnTexts(m_grid->model(), 0); }

    // The look of a grid with nothing remembered: columns in the order given, no widths set by
    // hand, no sort, and rows as they were inserted.
    void expectDefaults()
    {
        QHeaderView *titles = m_grid->horizontalHeader();
        QCOMPARE(visualOrder(titles), (QList<int>{0, 1, 2}));
        QVERIFY(m_grid->userColumnWidths().isEmpty());
        QCOMPARE(titles->sortIndicatorSection(), -1);
        QCOMPARE(shownNames(), (QStringList{"Zenit", "Ąbar", "Łasica", "Alfa"}));
        for (int c = 0; c < 3; ++c)
            QVERIFY(m_grid->columnWidth(c) >= titles->sectionSizeHint(c));
    }

private slots:
    void init()
    {
        // Without this a layout stored by one case would shape the grid of the next.
        QFile::remove(QSettings().fileName());
        // The names are neither ascending nor descending, so an unsorted list can be told from a
        // sorted one either way.
        m_table = std::make_unique<listtesting::Table>(
            QStringLiteral("CREATE TABLE kontrahenci (NAZWA TEXT, MIASTO TEXT, NUP TEXT);"
                           "INSERT INTO kontrahenci VALUES ('Zenit', 'Łódź', '1');"
                           "INSERT INTO kontrahenci VALUES ('Ąbar', 'Opole', '2');"
                           "INSERT INTO kontrahenci VALUES ('Łasica', 'Kraków', '3');"
                           "INSERT INTO kontrahenci VALUES ('Alfa', 'Gdańsk', '4');"),
            QStringLiteral("kontrahenci"));
    }
    void cleanup()
    {
        // The grid in the window reads from the table's source, so the window goes first.
        m_window.reset();
        m_table.reset();
    }

    void gridLayoutComesBack()
    {
        buildGrid();
        QHeaderView *titles = m_grid->horizontalHeader();
        titles->moveSection(2, 0); // NIP first
        dragColumn(titles, 1, 177);
        // The first click sorts ascending and the second turns it round, so the direction has to
        // be remembered as well as the column.
        clickTitle(titles, 0);
        clickTitle(titles, 0);
        QCOMPARE(shownNames(), (QStringList{"Zenit", "Łasica", "Ąbar", "Alfa"}));
        // The layout must already be stored while the window is still open, not only when it
        // closes.
        QVERIFY(!QSettings().value(gridKey).toString().isEmpty());

        buildGrid();
        // Fetched again because the earlier header was destroyed with its window.
        titles = m_grid->horizontalHeader();
        QCOMPARE(visualOrder(titles), (QList<int>{2, 0, 1}));
        QCOMPARE(m_grid->columnWidth(1), 177);
        // Only the dragged column counts as sized by the user; the fitted widths of the other two
        // must not be remembered as if they were.
        QCOMPARE(m_grid->userColumnWidths(), (QHash<int, int>{{1, 177}}));
        QCOMPARE(titles->sortIndicatorSection(), 0);
        QCOMPARE(titles->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(shownNames(), (QStringList{"Zenit", "Łasica", "Ąbar", "Alfa"}));
        // The other columns are still fitted around the one the user sized.
        QCOMPARE(m_grid->columnWidth(0) + m_grid->columnWidth(1) + m_grid->columnWidth(2),
                 m_grid->viewport()->width());
    }

    // A row gives either the raw bytes of the whole settings file or the text stored under
    // gridKey; the text is used only when the bytes are empty.
    void unfitStoredLayoutIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("stored");
        // A stored layout names its columns by the second string of each pair in buildGrid(),
        // hence NIP and not NUP. The rows below that use these titles pass that comparison and are
        // refused for another reason.
        const QString titles = QStringLiteral("\"kolumny\":[\"NAZWA\",\"MIASTO\",\"NIP\"]");
        QTest::newRow("damaged file") << testutil::unreadableSettingsBytes() << QString();
        QTest::newRow("not a layout") << QByteArray() << QStringLiteral("{\"kolumny\":");
        // Well-formed, and its width and sort column would exist in this grid too; the titles and
        // their number show that it belongs elsewhere.
        QTest::newRow("another list's shape")
            << QByteArray()
            << QStringLiteral("{\"kolumny\":[\"MARKA\",\"NR REJESTRACYJNY\"],\"kolejnosc\":[1,0],"
                              "\"szerokosci\":{\"0\":300},\"sortowanie\":1,\"malejaco\":true}");
        // Three entries, each within range, but column 0 comes twice and column 2 is missing.
        QTest::newRow("a column twice")
            << QByteArray() << "{" + titles + ",\"kolejnosc\":[0,0,1],\"szerokosci\":{},\"sortowanie\":0,\"malejaco\":false}";
        // The order and the sort column are valid here, yet expectDefaults() wants no sort at all:
        // one bad entry discards the whole layout, not just itself.
        QTest::newRow("a width out of reach")
            << QByteArray() << "{" + titles + ",\"kolejnosc\":[0,1,2],\"szerokosci\":{\"1\":-40},\"sortowanie\":0,\"malejaco\":false}";
        // The grid has columns 0 to 2, so a width for column 7 has nowhere to go.
        QTest::newRow("a column that is not there")
            << QByteArray() << "{" + titles + ",\"kolejnosc\":[0,1,2],\"szerokosci\":{\"7\":90},\"sortowanie\":0,\"malejaco\":false}";
        QTest::newRow("sorted by no column")
            << QByteArray() << "{" + titles + ",\"kolejnosc\":[0,1,2],\"szerokosci\":{},\"sortowanie\":9,\"malejaco\":false}";
        QTest::newRow("a value of another kind") << QByteArray() << QStringLiteral("12");
    }

    void unfitStoredLayoutIsIgnored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, stored);
        if (!file.isEmpty())
            writeSettingsFile(file);
        else
            QSettings().setValue(gridKey, stored);
        buildGrid();
        expectDefaults();

        // What the user does next is kept again.
        clickTitle(m_grid->horizontalHeader(), 1);
        // The refused value must not block later storing: the click on the second title replaces
        // it, and the rebuilt grid reads that back.
        buildGrid();
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorSection(), 1);
    }

    // Both grids have the same three titles and differ only in their order, so the titles have to
    // be compared place by place. If the layout were applied, the order would be 2, 0, 1.
    void gridOfOtherColumnsIgnoresTheLayout()
    {
        buildGrid();
        m_grid->horizontalHeader()->moveSection(2, 0);
        buildGrid({{QStringLiteral("NAZWA"), QStringLiteral("NAZWA")}, {QStringLiteral("NUP"), QStringLiteral("NIP")},
                   {QStringLiteral("MIASTO"), QStringLiteral("MIASTO")}});
        QCOMPARE(visualOrder(m_grid->horizontalHeader()), (QList<int>{0, 1, 2}));
    }

    // Each refill ends by fitting the columns to their contents, which would widen the first one
    // for its long text. The dragged width has to win, both right after the drag and in a window
    // built later.
    void handWidthsOfAPlainTableSurviveRefills()
    {
        // Object names and titles are set before ListMemory is attached, and the same names are
        // used for both windows so that the second finds what the first stored.
        const auto build = [](QWidget &window) {
            window.setObjectName(QStringLiteral("okno"));
            auto *table = new QTableWidget(0, 2, &window);
            table->setObjectName(QStringLiteral("List"));
            table->setHorizontalHeaderLabels({QStringLiteral("Marka"), QStringLiteral("Ważna do")});
            new ListMemory(table, table->horizontalHeader());
            (new QVBoxLayout(&window))->addWidget(table);
            window.resize(600, 300);
            return table;
        };
        const auto refill = [](QTableWidget *table) {
            table->setRowCount(0);
            table->setRowCount(2);
            table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Fiat Ducato Maxi Kombi")));
            table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("01.02.2026")));
            table->resizeColumnsToContents();
        };
        {
            QWidget window;
            QTableWidget *table = build(window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            dragColumn(table->horizontalHeader(), 0, 61);
            refill(table);
            // Polls, because the width may be put back only once pending events have run.
            QTRY_COMPARE(table->columnWidth(0), 61);
        }
        QWidget window;
        QTableWidget *table = build(window);
        refill(table);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(table->columnWidth(0), 61);
        // The second column was never dragged, so it must not pick up the stored width.
        QVERIFY(table->columnWidth(1) != 61);
    }

    // An empty text leaves the stored sizes as the drag made them; otherwise the text replaces
    // them. The splitter has two parts, so three sizes, words, or two zeros cannot be applied.
    void splitterComesBack_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("kept") << QString();
        QTest::newRow("parts of another splitter") << QStringLiteral("100,200,300");
        QTest::newRow("not sizes") << QStringLiteral("lewa,prawa");
        QTest::newRow("nothing wide") << QStringLiteral("0,0");
    }

    void splitterComesBack()
    {
        QFETCH(QString, damage);
        const auto build = [](QWidget &window) {
            window.setObjectName(QStringLiteral("okno"));
            auto *splitter = new QSplitter(&window);
            splitter->setObjectName(QStringLiteral("Splitter1"));
            splitter->addWidget(new QWidget);
            splitter->addWidget(new QWidget);
            // These are the sizes to fall back on, set before SplitterMemory is attached; the
            // damaged rows expect the first part to be near 200 again.
            splitter->setSizes({200, 600});
            new SplitterMemory(splitter);
            (new QVBoxLayout(&window))->addWidget(splitter);
            window.resize(820, 300);
            window.show();
            return splitter;
        };
        QList<int> dragged;
        {
            QWidget window;
            QSplitter *splitter = build(window);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            listtesting::dragSplitter(splitter, 90);
            dragged = splitter->sizes();
            // Shows that the drag took effect: 200 and 90 more is about 290, well clear of the
            // starting size.
            QVERIFY2(dragged.first() > 250, qPrintable(QString::number(dragged.first())));
            QTRY_COMPARE(QSettings().value(QStringLiteral("Podzialy/okno/Splitter1")).toString().section(u',', 0, 0),
                         QString::number(dragged.first()));
        }
        // Written after the first window is gone, so nothing that window stores can replace the
        // damaged value.
        if (!damage.isEmpty())
            QSettings().setValue(QStringLiteral("Podzialy/okno/Splitter1"), damage);
        QWidget window;
        QSplitter *splitter = build(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Undamaged sizes must match exactly. The fallback gets a few pixels of play, since the
        // splitter shares out its real width and not the 800 that setSizes() adds up to.
        if (damage.isEmpty())
            QCOMPARE(splitter->sizes(), dragged);
        else
            QVERIFY(std::abs(splitter->sizes().first() - 200) < 10);
    }
};

QTEST_MAIN(TestListMemory)
#include "test_listmemory.moc"
