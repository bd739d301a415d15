// The printout of a list: what it holds, how its pages are laid out, and the
// PDF it writes, read back page by page.
#include "dataviews/gridprinter.h"

#include "data/tfdb.h"
#include "dataviews/datasetmodel.h"
#include "dataviews/dbgrid.h"
#include "dataviews/printlayout.h"
#include "tests/common/listtesting.h"
#include "tests/common/tempfdb.h"
#include "tests/common/testutil.h"

#include <QAction>
#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text of every page of a PDF file.
QStringList pdfPages(const QString &path)
{
    // A file that cannot be loaded gives an empty list, so callers compare the number of pages
    // before they look at any text.
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < pdf.pageCount(); ++page)
        pages << pdf.getAllText(page).text();
    return pages;
}

// Whether `words` stand in `text` in this order.
bool inOrder(const QString &text, const QStringList &words)
{
    // Starting at -1 makes the first search begin at 0 and lets one test catch a missing word:
    // indexOf() then returns -1, which is not above `at`. Each later search starts one past the
    // previous match, so a word listed twice must occur twice.
    qsizetype at = -1;
    for (const QString &w : words) {
        const qsizetype next = text.indexOf(w, at + 1);
        if (next <= at)
            return false;
        at = next;
    }
    return true;
}

// The tests use this printer only for measuring a PrintLayout; toPdf() takes just a path and
// writes the file itself. A4 is set here so that the measures do not depend on the machine's
// default paper.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

} // namespace

// Most tests go through two stages: PrintLayout shows which columns and rows are taken and how
// wide they are, and toPdf() writes a file whose text is then read back. The rest cover the print
// command and its refusals.
class TestGridPrinter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A grid of three columns and three rows; the middle column and row are hidden.
    void fillGrid(QTableView &view, QStandardItemModel &model)
    {
        // The model owns the items appended to it, while the view only refers to the model. The
        // first name holds <, > and &, which would be lost or changed if the text were taken for
        // markup, and the last date is empty.
        model.setHorizontalHeaderLabels({QStringLiteral("NAZWISKO I IMIĘ"), QStringLiteral("UKRYTA"),
                                         QStringLiteral("DATA")});
        model.appendRow({new QStandardItem(QStringLiteral("Żółć <Gęś> & \"syn\"")),
                         new QStandardItem(QStringLiteral("tajne")),
                         new QStandardItem(QStringLiteral("01.02.2024"))});
        model.appendRow({new QStandardItem(QStringLiteral("wiersz ukryty")),
                         new QStandardItem(QStringLiteral("tajne")),
                         new QStandardItem(QStringLiteral("02.02.2024"))});
        model.appendRow({new QStandardItem(QStringLiteral("Kowalski Jan")),
                         new QStandardItem(QStringLiteral("tajne")),
                         new QStandardItem(QString())});
        view.setModel(&model);
        // Hiding comes after setModel(), since the header ignores a section that does not exist
        // yet.
        view.setColumnHidden(1, true);
        view.setRowHidden(1, true);
    }

    QString path(const char *name) const { return m_dir->filePath(QLatin1String(name)); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void printsVisibleColumnsAndRowsAsShown()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);

        const auto printer = pdfPrinter(path("lista.pdf"));
        const PrintLayout layout = PrintLayout::of(&view, QStringLiteral("Pracownicy & co"), printer.get());
        // Three columns less the hidden one; the rows below likewise lack the middle one. The
        // empty date stays as an empty cell, so every row keeps as many cells as there are
        // columns.
        QCOMPARE(layout.columns.size(), 2);
        QCOMPARE(layout.columns[0].title, QStringLiteral("NAZWISKO I IMIĘ"));
        QCOMPARE(layout.columns[1].title, QStringLiteral("DATA"));
        QCOMPARE(layout.rows, (QList<QStringList>{{QStringLiteral("Żółć <Gęś> & \"syn\""), QStringLiteral("01.02.2024")},
                                                  {QStringLiteral("Kowalski Jan"), QString()}}));

        QVERIFY(gridprinter::toPdf(&view, QStringLiteral("Pracownicy & co"), path("lista.pdf")));
        const QStringList pages = pdfPages(path("lista.pdf"));
        QCOMPARE(pages.size(), 1);
        for (const QString &shown : {QStringLiteral("Pracownicy & co"), QStringLiteral("Żółć <Gęś> & \"syn\""),
                                     QStringLiteral("Kowalski Jan"), QStringLiteral("Strona 1 z 1")})
            QVERIFY2(pages[0].contains(shown), qPrintable(shown));
        // One sample of each kind of hidden text: a column's title, its value and a cell of the
        // hidden row.
        for (const QString &hidden : {QStringLiteral("UKRYTA"), QStringLiteral("tajne"), QStringLiteral("wiersz ukryty")})
            QVERIFY2(!pages[0].contains(hidden), qPrintable(hidden));
    }

    void blankLeadingColumnIsLeftOut()
    {
        Tfdb fdb;
        TempFdb::openFiles(fdb, m_dir->path());
        fdb.openDatasets();
        // The record gets a start date but no end date, so its second printed cell must come out
        // empty.
        fdb.adurlopy.insert();
        fdb.adurlopy.setFieldValue(QStringLiteral("idprac"), 3);
        fdb.adurlopy.setFieldValue(QStringLiteral("od"), QDate(2024, 7, 1));
        fdb.adurlopy.applyUpdates(-1);

        DBGrid grid(&fdb.Dataurlopy, {{QStringLiteral("od"), QStringLiteral("OD")},
                                      {QStringLiteral("do"), QStringLiteral("DO")}});
        grid.datasetModel()->setLeadingBlankColumn(true);
        // Two listed columns and the blank one in front. The layout below has to come back to two.
        QCOMPARE(grid.model()->columnCount(), 3);

        const auto printer = pdfPrinter(path("urlopy.pdf"));
        const PrintLayout layout = PrintLayout::of(&grid, QStringLiteral("Urlopy"), printer.get());
        QCOMPARE(layout.columns.size(), 2);
        QCOMPARE(layout.rows, (QList<QStringList>{{QStringLiteral("01.07.2024"), QString()}}));

        QVERIFY(gridprinter::toPdf(&grid, QStringLiteral("Urlopy"), path("urlopy.pdf")));
        QVERIFY(QFileInfo(path("urlopy.pdf")).size() > 1000);
    }

    // A sorted list of many rows whose user moved a column: the pages follow
    // the screen, across the page's width and in the sorted order.
    void pagesFollowTheScreen()
    {
        // Opening is put off until the rows are in, because they are inserted through the
        // connection and not through the dataset.
        listtesting::Table table(
            QStringLiteral("CREATE TABLE kontrahenci (id INTEGER, NAZWA TEXT, MIASTO TEXT, NOTATKA TEXT)"),
            QStringLiteral("kontrahenci"), listtesting::Table::Open::Later);
        // The towns repeat in turn, so 150 rows give 25 for each. Several start with Polish
        // letters, which sort differently by character code: Łódź would come after Zabrze instead
        // of between Lublin and Opole.
        const QStringList towns{QStringLiteral("Łódź"), QStringLiteral("Lublin"), QStringLiteral("Żary"),
                                QStringLiteral("Zabrze"), QStringLiteral("Ańcuty"), QStringLiteral("Opole")};
        // Only row 7 has a note, 630 characters long, so just one row has a reason to wrap.
        for (int i = 0; i < 150; ++i)
            table.connection.exec(QStringLiteral("INSERT INTO kontrahenci VALUES (?, ?, ?, ?)"),
                                  {i, QStringLiteral("Firma %1").arg(i), towns[i % towns.size()],
                                   i == 7 ? QStringLiteral("bardzo długa notatka ").repeated(30) : QString()});
        table.dataset.open();
        DBGrid grid(&table.source, {{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                                    {QStringLiteral("MIASTO"), QStringLiteral("Miejscowość")},
                                    {QStringLiteral("NOTATKA"), QStringLiteral("Notatka")}});
        grid.setSortable();
        grid.resize(700, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView *titles = grid.horizontalHeader();
        titles->moveSection(1, 0);
        // Sorted by town, from the end of the alphabet.
        listtesting::clickTitle(titles, 1);
        // The first click sorts upwards and this second one turns the order round. The title is
        // addressed by logical index 1, which is still the town after the move.
        listtesting::clickTitle(titles, 1);
        QCOMPARE(titles->sortIndicatorOrder(), Qt::DescendingOrder);

        const auto printer = pdfPrinter(path("kontrahenci.pdf"));
        // The page is set up before PrintLayout::of() measures on the printer; the layout's page
        // count is later compared with that of the file from toPdf().
        gridprinter::setUpPage(*printer, &grid, QStringLiteral("Kontrahenci"));
        const PrintLayout layout = PrintLayout::of(&grid, QStringLiteral("Kontrahenci"), printer.get());
        QStringList titlesPrinted;
        qreal total = 0;
        // Measured on the printer, so the title widths are in the same units as the column widths.
        const QFontMetricsF titleMetrics(layout.headFont, printer.get());
        for (const PrintLayout::Column &c : layout.columns) {
            titlesPrinted << c.title;
            total += c.width;
            // No title breaks inside a word.
            QVERIFY(c.width >= titleMetrics.horizontalAdvance(c.title) + 2 * layout.padding);
        }
        QCOMPARE(titlesPrinted, (QStringList{"Miejscowość", "Nazwa", "Notatka"}));
        // The columns together take up the whole printable width, no more and no less.
        QCOMPARE(total, layout.area.width());
        // The long note wraps within its column: its row alone stands taller.
        const qreal line = layout.rowHeights.first();
        QCOMPARE(std::count_if(layout.rowHeights.cbegin(), layout.rowHeights.cend(), [&](qreal h) { return h > line; }),
                 1);
        QVERIFY(*std::max_element(layout.rowHeights.cbegin(), layout.rowHeights.cend()) > 3 * line);

        QStringList townsPrinted;
        for (const QStringList &cells : layout.rows)
            townsPrinted << cells[0];
        QCOMPARE(townsPrinted.size(), 150);
        QCOMPARE(townsPrinted.first(), QStringLiteral("Żary"));
        QCOMPARE(townsPrinted.last(), QStringLiteral("Ańcuty"));
        QCollator polish(QLocale(QLocale::Polish, QLocale::Poland));
        // Read backwards, a descending list must be ascending. Equal neighbours are allowed, as
        // each town occurs 25 times. The Polish collator decides the order, not character codes.
        QVERIFY(std::is_sorted(townsPrinted.rbegin(), townsPrinted.rend(),
                               [&](const QString &a, const QString &b) { return polish.compare(a, b) < 0; }));

        QVERIFY(gridprinter::toPdf(&grid, QStringLiteral("Kontrahenci"), path("kontrahenci.pdf")));
        const QStringList pages = pdfPages(path("kontrahenci.pdf"));
        // At least three pages, so that there is also one between the first and the last.
        QVERIFY(pages.size() > 2);
        QCOMPARE(pages.size(), int(layout.pages.size()));
        for (int page = 0; page < pages.size(); ++page) {
            const QString footer = QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages.size());
            QVERIFY2(pages[page].contains(footer), qPrintable(footer));
            // The list's name and the column titles must be repeated on every page, in the order
            // the screen shows them.
            QVERIFY2(inOrder(pages[page], {"Kontrahenci", "Miejscowość", "Nazwa", "Notatka"}), qPrintable(pages[page]));
        }
        QVERIFY(pages.first().contains(QStringLiteral("Żary")));
        // Ańcuty fills the last 25 rows of the sorted list, too far down for the first page.
        QVERIFY(!pages.first().contains(QStringLiteral("Ańcuty")));
        QVERIFY(pages.last().contains(QStringLiteral("Ańcuty")));
        // Each row once, on one page.
        int printedRows = 0;
        // Each row's name contains "Firma " once, and no title does. A row lost or printed twice
        // at a page break would change the total of 150.
        for (const QString &text : pages)
            printedRows += int(text.count(QStringLiteral("Firma ")));
        QCOMPARE(printedRows, 150);
    }

    void plainListPrintsItsItems()
    {
        QListWidget list;
        list.setAccessibleName(QStringLiteral("Pobrane pliki"));
        list.addItems({QStringLiteral("umowa.pdf"), QStringLiteral("wniosek.docx")});
        QVERIFY(gridprinter::toPdf(&list, QStringLiteral("Pobrane pliki"), path("pliki.pdf")));
        const QStringList pages = pdfPages(path("pliki.pdf"));
        QCOMPARE(pages.size(), 1);
        // A plain list has no column titles, so the items follow the list's name directly, and the
        // footer comes last.
        QVERIFY(inOrder(pages[0], {"Pobrane pliki", "umowa.pdf", "wniosek.docx", "Strona 1 z 1"}));
    }

    void pdfIsWritten()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);

        QVERIFY(gridprinter::toPdf(&view, QStringLiteral("Pracownicy"), path("lista.pdf")));
        QFile pdf(path("lista.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 1000);
        // Every PDF file begins with these five characters.
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void pdfToUnwritablePlaceFails()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);
        // The folder "brak" does not exist, so the file cannot be created, and toPdf() has to
        // report that by returning false.
        QVERIFY(!gridprinter::toPdf(&view, QStringLiteral("Pracownicy"), path("brak/lista.pdf")));
    }

    void printCommandOpensThePreviewWithTitle()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);
        // The command is given only the view, so the preview's title has to come from this name.
        view.setAccessibleName(QStringLiteral("Urlopy"));
        QAction *print = gridprinter::addPrintCommand(&view);
        QCOMPARE(print->text(), QStringLiteral("Drukuj…"));
        QVERIFY(view.actions().contains(print));
        QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);

        QString shownTitle;
        // Set up before the trigger because the preview is modal and blocks. The title is noted
        // only for a print preview; any other dialog is closed as well, so the test goes on and
        // fails at the comparison instead of hanging.
        testutil::onNextModal([&shownTitle](QWidget *modal) {
            if (qobject_cast<QPrintPreviewDialog *>(modal))
                shownTitle = modal->windowTitle();
            modal->close();
        });
        print->trigger();
        QCOMPARE(shownTitle, QStringLiteral("Urlopy"));
    }

    void tooLongAListIsRefused()
    {
        QTableView view;
        // One row over the limit. The cells stay empty, as only the number of rows matters.
        QStandardItemModel model(gridprinter::kMostRows + 1, 1);
        view.setModel(&model);
        QString message;
        testutil::onNextModal([&message](QWidget *modal) {
            // Qt gives the text label of a message box this object name. If another kind of dialog
            // opens, its class name is stored instead, and the failure output tells which one it
            // was.
            message = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))
                          ? modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text()
                          : modal->metaObject()->className();
            modal->close();
        });
        gridprinter::preview(&view, QStringLiteral("Dokumenty"), nullptr);
        QVERIFY2(message.contains(QStringLiteral("za dużo do wydruku")), qPrintable(message));
        // The message must state the actual number of rows, with digits grouped the Polish way.
        QVERIFY(message.contains(QLocale(QLocale::Polish, QLocale::Poland).toString(gridprinter::kMostRows + 1)));
    }
};

QTEST_MAIN(TestGridPrinter)
#include "test_gridprinter.moc"
