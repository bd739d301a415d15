// A grid sorted by a click on a column title: the view's order, the dataset's
// own order and current row, and the row the commands act on.
#include "dataviews/dbgrid.h"
#include "tests/common/listtesting.h"

#include <QHeaderView>
#include <QtTest>

using listtesting::columnTexts;

// Cases compare the row order of the grid's model with that of the dataset; both number their rows
// from 0, and a sort may change only the first.
class TestGridSorting : public QObject
{
    Q_OBJECT

    std::unique_ptr<listtesting::Table> m_table;
    // Points into m_table, so it is valid only from init() until cleanup() resets that table.
    Dataset *m_ds = nullptr;
    std::unique_ptr<DBGrid> m_grid;

    // Reads the records by row number straight from the dataset, past the grid and without moving
    // the current row, so a sorted view cannot colour the result.
    QStringList datasetOrder() const
    {
        QStringList out;
        const int name = m_ds->fieldIndex(QStringLiteral("NAZWISKOIMIE"));
        for (int row = 0; row < m_ds->recordCount(); ++row)
            out << m_ds->value(row, name).toString();
        return out;
    }

    void clickTitle(int column) { listtesting::clickTitle(m_grid->horizontalHeader(), column); }

private slots:
    void init()
    {
        // The insert order fixes the dataset row numbers the cases use: Łukasz is 0, Zenon 1, Adam
        // 2, Lech 3, Ąda 4. The two equal URLOP values, the NULLs and the lower-case wx 11 are
        // there for the sorting cases.
        m_table = std::make_unique<listtesting::Table>(QStringLiteral(
            "CREATE TABLE pracownicy (id INTEGER, NAZWISKOIMIE TEXT, URLOP INTEGER, DATAZAT DATE, NRREJ TEXT);"
            "INSERT INTO pracownicy VALUES (1, 'Łukasz Nowak', 26, '2015-03-01', 'WX 10');"
            "INSERT INTO pracownicy VALUES (2, 'Zenon Ćwik', 4, '2009-12-31', 'WX 9');"
            "INSERT INTO pracownicy VALUES (3, 'Adam Żak', 20, NULL, 'WA 100');"
            "INSERT INTO pracownicy VALUES (4, 'Lech Bąk', 100, '2015-02-28', NULL);"
            "INSERT INTO pracownicy VALUES (5, 'Ąda Źrebiec', 20, '2021-07-01', 'wx 11');"),
            QStringLiteral("pracownicy"));
        m_ds = &m_table->dataset;
        // The cases address columns by their place in this list, 0 to 3; id is not among them.
        m_grid = std::make_unique<DBGrid>(&m_table->source,
                                          QList<DatasetModel::Column>{{QStringLiteral("NAZWISKOIMIE"), {}},
                                                                      {QStringLiteral("URLOP"), {}},
                                                                      {QStringLiteral("DATAZAT"), {}},
                                                                      {QStringLiteral("NRREJ"), {}}});
        m_grid->setSortable();
        m_grid->resize(700, 300);
        m_grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    }
    void cleanup()
    {
        // The grid was built on the table's source, so it has to go first.
        m_grid.reset();
        m_table.reset();
    }

    void unsortedUntilATitleIsClicked()
    {
        QVERIFY(m_grid->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorSection(), -1);
        QCOMPARE(columnTexts(m_grid->model(), 0), datasetOrder());
    }

    void clicksSortOneWayThenTheOther_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("ascending");
        // Comparing plain character codes would put Ąda and Łukasz after Zenon; here Ą follows A
        // and Ł follows L.
        QTest::newRow("text, Polish alphabet")
            << 0 << QStringList{"Adam Żak", "Ąda Źrebiec", "Lech Bąk", "Łukasz Nowak", "Zenon Ćwik"};
        // Equal values keep the dataset's order, both ways.
        QTest::newRow("numbers by value") << 1 << QStringList{"4", "20", "20", "26", "100"};
        // Compared as shown text, 01.03.2015 would come before 31.12.2009. The NULL date shows as
        // an empty text and leads.
        QTest::newRow("dates by value, empty first")
            << 2 << QStringList{"", "31.12.2009", "28.02.2015", "01.03.2015", "01.07.2021"};
        // 9 sorts before 10 although the character 9 is greater than 1, and wx 11 follows WX 10
        // despite its lower case.
        QTest::newRow("digits within text by value, case aside")
            << 3 << QStringList{"", "WA 100", "WX 9", "WX 10", "wx 11"};
    }

    void clicksSortOneWayThenTheOther()
    {
        QFETCH(int, clicked);
        QFETCH(QStringList, ascending);
        const QStringList before = datasetOrder();
        m_ds->setRecNo(1);

        clickTitle(clicked);
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorSection(), clicked);
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(columnTexts(m_grid->model(), clicked), ascending);

        clickTitle(clicked);
        QCOMPARE(m_grid->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QStringList descending = ascending;
        // A plain reversal also fits the URLOP column, because the two equal entries both read 20.
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(columnTexts(m_grid->model(), clicked), descending);

        // Only the view moved.
        QCOMPARE(datasetOrder(), before);
        QCOMPARE(m_ds->recNo(), 1);
    }

    // Dataset row and view row differ on purpose: after two clicks the view reads Zenon, Łukasz,
    // Lech, Ąda, Adam, so Adam is dataset row 2 but view row 4.
    void currentRowFollowsBothWays()
    {
        m_ds->setRecNo(2); // Adam Żak
        clickTitle(0);
        clickTitle(0); // Zenon, Łukasz, Lech, Ąda, Adam
        QCOMPARE(m_ds->recNo(), 2);
        QCOMPARE(m_grid->currentIndex().row(), 4);
        QVERIFY(m_grid->selectionModel()->isRowSelected(4, {}));
        // The row indicator marks the current row where the sort put it.
        QCOMPARE(m_grid->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("▶"));
        // View row 2 is Lech. The mark would land here if the dataset's row number were used
        // without translating it.
        QCOMPARE(m_grid->model()->headerData(2, Qt::Vertical).toString(), QString());

        // Up in the view is the row shown above, wherever it is in the dataset.
        m_grid->setFocus();
        QTest::keyClick(m_grid.get(), Qt::Key_Up);
        QCOMPARE(m_ds->fieldValue(QStringLiteral("NAZWISKOIMIE")).toString(), QStringLiteral("Ąda Źrebiec"));
        // From view row 4 the key leads to view row 3, which is dataset row 4. A step up in the
        // dataset itself would have reached row 1, Zenon.
        QCOMPARE(m_ds->recNo(), 4);
        // A click on the top row makes it the dataset's current row.
        QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->visualRect(m_grid->model()->index(0, 1)).center());
        QCOMPARE(m_ds->fieldValue(QStringLiteral("NAZWISKOIMIE")).toString(), QStringLiteral("Zenon Ćwik"));
        // The two translations must undo each other: dataset row 1 is view row 0 and back.
        QCOMPARE(m_grid->viewIndex(m_ds->recNo(), 0).row(), 0);
        QCOMPARE(m_grid->datasetRow(m_grid->currentIndex()), m_ds->recNo());
    }

    void changedRowsTakeTheirPlaceInTheOrder()
    {
        clickTitle(0);
        // This is dataset row 0, Łukasz, not the first row shown. Renamed to Żaneta, he moves from
        // fourth place to last.
        m_ds->setRecNo(0);
        m_ds->edit();
        m_ds->setFieldValue(QStringLiteral("NAZWISKOIMIE"), QStringLiteral("Żaneta Nowak"));
        m_ds->applyUpdates(-1);
        m_ds->insert();
        m_ds->setFieldValue(QStringLiteral("NAZWISKOIMIE"), QStringLiteral("Bożena Kos"));
        m_ds->applyUpdates(-1);
        QCOMPARE(columnTexts(m_grid->model(), 0), (QStringList{"Adam Żak", "Ąda Źrebiec", "Bożena Kos", "Lech Bąk",
                                                          "Zenon Ćwik", "Żaneta Nowak"}));
        // The new row is current, in the view too.
        QCOMPARE(m_grid->currentIndex().data().toString(), QStringLiteral("Bożena Kos"));

        m_ds->close();
        m_ds->open();
        // Reopening the dataset keeps the sort: unsorted, the first row would be the renamed
        // Żaneta.
        QCOMPARE(columnTexts(m_grid->model(), 0).first(), QStringLiteral("Adam Żak"));
        QCOMPARE(m_grid->datasetRow(m_grid->currentIndex()), m_ds->recNo());
    }
};

QTEST_MAIN(TestGridSorting)
#include "test_gridsorting.moc"
