// How a grid lays out its columns and answers the keyboard.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "dataviews/dbgrid.h"
#include "tests/common/listtesting.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

// A vehicle list whose first column has long values under a short title and
// whose last column short values under a short title.
class TestDBGridLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<listtesting::Table> m_table;
    // Borrowed from m_table, which init() replaces for each test, so init() sets this pointer anew
    // as well.
    Dataset *m_ds = nullptr;

    // The table's id is not listed, so column 0 in the tests is MARKA. For NRREJ it is the title
    // that is long and the values short, so there the title decides the width.
    static QList<DatasetModel::Column> columns()
    {
        return {{QStringLiteral("MARKA"), QStringLiteral("MARKA")},
                {QStringLiteral("NRREJ"), QStringLiteral("NR REJESTRACYJNY")},
                {QStringLiteral("PRZEBIEG"), QStringLiteral("PRZEBIEG")}};
    }

    // The grid in a window of the given width, shown, with a button after it.
    struct Shown
    {
        // Laying out the grid and the button makes them children of this window, which deletes
        // them. The two pointers below are borrowed and last as long as the Shown object.
        QWidget window;
        DBGrid *grid = nullptr;
        QPushButton *after = nullptr;
    };

    // Returns null when the window is not exposed in time, so callers check the result before
    // using the grid. The grid reads m_table->source, so the result must be gone before cleanup()
    // drops the table; a local variable in the test sees to that.
    std::unique_ptr<Shown> show(int width)
    {
        auto s = std::make_unique<Shown>();
        auto *layout = new QVBoxLayout(&s->window);
        s->grid = new DBGrid(&m_table->source, columns());
        s->after = new QPushButton(QStringLiteral("Dalej"));
        layout->addWidget(s->grid);
        layout->addWidget(s->after);
        s->window.resize(width, 300);
        s->window.show();
        if (!QTest::qWaitForWindowExposed(&s->window))
            return nullptr;
        return s;
    }

    // Resizes a column as a drag on the titles does.
    static void dragColumn(DBGrid *grid, int column, int width)
    {
        listtesting::dragColumn(grid->horizontalHeader(), column, width);
    }

    // Widest value of a column over all the model's rows, by the grid's own measure, or 0 when
    // there are no rows. The title is not counted, so tests compare it separately through
    // sectionSizeHint().
    static int needed(DBGrid *grid, int column)
    {
        int widest = 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            widest = std::max(widest, grid->cellWidthNeeded(grid->model()->index(row, column)));
        return widest;
    }

private Q_SLOTS:
    void init()
    {
        m_table = std::make_unique<listtesting::Table>(
            QStringLiteral("CREATE TABLE auta (id INTEGER, MARKA TEXT, NRREJ TEXT, PRZEBIEG TEXT);"
                           "INSERT INTO auta VALUES (1, 'Skoda Octavia 2.0 TDI Kombi Style', 'CB 12345', '184 500');"
                           "INSERT INTO auta VALUES (2, 'Volkswagen Transporter T6', 'CBY 7H21', '96 210');"),
            QStringLiteral("auta"));
        m_ds = &m_table->dataset;
    }

    void cleanup()
    {
        m_table.reset();
    }

    void columnsFitTitlesAndValues_data()
    {
        QTest::addColumn<int>("width");
        // Added to the two rows from init(): 60 makes 62 rows, far more than a window 300 high can
        // show at once.
        QTest::addColumn<int>("extraRows");
        QTest::newRow("room to spare") << 900 << 0;
        QTest::newRow("too narrow for all") << 260 << 0;
        // The vertical scroll bar narrows the view after the rows arrive.
        QTest::newRow("scroll bar appears") << 900 << 60;
    }

    void columnsFitTitlesAndValues()
    {
        QFETCH(int, width);
        QFETCH(int, extraRows);
        for (int i = 0; i < extraRows; ++i)
            m_table->connection.exec(
                QStringLiteral("INSERT INTO auta VALUES (?, 'Fiat Ducato', 'CB %1', '1 000 000 km')").arg(i), {i + 10});
        // The extra rows went in through the connection, so the dataset has to be opened again to
        // read them. This comes before show(), so the grid is built over the full list.
        m_ds->close();
        m_ds->open();
        auto s = show(width);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        QHeaderView *titles = grid->horizontalHeader();
        // Each column must hold both its title and its longest value, even in the window 260 wide.
        // The sum of the widths is not checked here, so it may exceed the view.
        for (int c = 0; c < 3; ++c) {
            QVERIFY2(grid->columnWidth(c) >= titles->sectionSizeHint(c), qPrintable(QString::number(c)));
            QVERIFY2(grid->columnWidth(c) >= needed(grid, c), qPrintable(QString::number(c)));
        }
    }

    void spareWidthGoesToLongestValues()
    {
        auto s = show(900);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        QHeaderView *titles = grid->horizontalHeader();
        const int total = grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2);
        // The columns fill the view exactly, with neither a gap on the right nor a part to scroll
        // to.
        QCOMPARE(total, grid->viewport()->width());
        // The last column keeps about its own width; the brand takes the rest.
        QVERIFY(grid->columnWidth(2) < 2 * std::max(titles->sectionSizeHint(2), needed(grid, 2)));
        // Since the three add up to the view's width, this means the brand column has more than
        // half of it.
        QVERIFY(grid->columnWidth(0) > grid->columnWidth(1) + grid->columnWidth(2));
    }

    void userWidthKeptThroughRereadAndResize()
    {
        auto s = show(900);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        // 90 is narrow for names such as "Volkswagen Transporter T6", so an automatic refit of
        // this column would show as some other width.
        dragColumn(grid, 0, 90);
        QCOMPARE(grid->columnWidth(0), 90);
        // Two occasions for a new layout follow: the rows are read again, and the window becomes
        // narrower.
        m_ds->close();
        m_ds->open();
        s->window.resize(700, 300);
        // The layout passes the new size on through events, so wait until the grid has it. The
        // left margin counts for both sides: with a margin of 10 the grid ends up 680 wide.
        QTRY_COMPARE(s->grid->width(), 700 - 2 * s->window.layout()->contentsMargins().left());
        QCOMPARE(grid->columnWidth(0), 90);
        QVERIFY(grid->columnWidth(1) >= grid->horizontalHeader()->sectionSizeHint(1));
    }

    void textSizeChangeRefits()
    {
        auto s = show(500);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        QFont larger = grid->font();
        larger.setPointSize(larger.pointSize() + 6);
        grid->setFont(larger);
        // Checked without waiting, so the columns must be refitted by the time setFont() returns.
        QVERIFY(grid->columnWidth(1) >= needed(grid, 1));
    }

    // Widths already measured are not reused in another font.
    void valueWidthsFollowTheFont()
    {
        auto s = show(900);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        const QModelIndex cell = grid->model()->index(0, 0);
        // This call also gives the grid a chance to remember the width in the old font, which the
        // later calls must not return.
        const int before = grid->cellWidthNeeded(cell);
        QFont larger = grid->font();
        larger.setPointSize(larger.pointSize() + 6);
        grid->setFont(larger);
        // Bare width of the text in the new font. A cell may add margins around it, so this is a
        // lower limit and not the exact width.
        const int advance = QFontMetrics(larger).horizontalAdvance(cell.data().toString());
        QVERIFY(grid->cellWidthNeeded(cell) > before);
        QVERIFY(grid->cellWidthNeeded(cell) >= advance);
        QVERIFY(grid->columnWidth(0) >= advance);
    }

    // The row indicator column is as wide as a plain row header would make it,
    // in the font it had when first laid out and in one set afterwards.
    void rowIndicatorSizedAsPlainHeader_data()
    {
        QTest::addColumn<int>("extraPoints");
        QTest::newRow("font it was shown in") << 0;
        QTest::newRow("larger font set later") << 8;
    }

    void rowIndicatorSizedAsPlainHeader()
    {
        QFETCH(int, extraPoints);
        auto s = show(500);
        QVERIFY(s);
        QHeaderView *rows = s->grid->verticalHeader();
        QFont font = rows->font();
        // With 0 extra points the font keeps its size, and the check covers the width from the
        // first layout.
        font.setPointSize(font.pointSize() + extraPoints);
        rows->setFont(font);
        // The yardstick: a stock header with the same model and font, but outside any grid.
        QHeaderView plain(Qt::Vertical);
        plain.setModel(s->grid->model());
        plain.setFont(font);
        QVERIFY(!s->grid->model()->headerData(0, Qt::Vertical).toString().isEmpty()); // the current row's mark
        QCOMPARE(rows->sizeHint(), plain.sizeHint());
        QCOMPARE(rows->sectionSizeHint(1), plain.sectionSizeHint(1)); // an unmarked row
    }

    void cutValueShowsWholeAsTooltip()
    {
        auto s = show(900);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        dragColumn(grid, 0, 60);
        const auto tipAt = [grid](int row, int column) {
            const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
            // The event goes straight to the viewport, where an item view receives its help
            // events, with the cell's centre in both local and screen coordinates.
            QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
            QApplication::sendEvent(grid->viewport(), &help);
        };
        tipAt(0, 0);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Skoda Octavia 2.0 TDI Kombi Style"));
        tipAt(0, 1); // fits: no tooltip
        // Qt hides a tooltip after a short delay, so this polls instead of checking once.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void tabLeavesGridAndEnterActsAsDoubleClick()
    {
        auto s = show(600);
        QVERIFY(s);
        DBGrid *grid = s->grid;
        QSignalSpy doubleClicks(grid, &DBGrid::gridDoubleClicked);
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Down);
        // Records count from 0, so one step down from the first gives 1.
        QCOMPARE(m_ds->recNo(), 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(doubleClicks.count(), 1);
        // The keypad's Enter is a key code of its own in Qt, apart from Return, so both have to be
        // tried.
        QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(doubleClicks.count(), 2);
        // A table view by default spends Tab on moving between cells; here the focus has to reach
        // the button that follows the grid.
        QTest::keyClick(grid, Qt::Key_Tab);
        QTRY_VERIFY(s->after->hasFocus());
    }
};

// Supplies main() with a QApplication and runs the private slots, with init() and cleanup() around
// each test. The moc file is included below because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestDBGridLayout)
#include "test_dbgridlayout.moc"
