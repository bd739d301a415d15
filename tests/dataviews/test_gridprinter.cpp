#include "dataviews/gridprinter.h"

#include "dataviews/datasetmodel.h"
#include "dataviews/dbgrid.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "tests/common/testutil.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

class TestGridPrinter : public QObject
{
    Q_OBJECT

private:
    // A grid of three columns and three rows; the middle column and row are hidden.
    void fillGrid(QTableView &view, QStandardItemModel &model)
    {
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
        view.setColumnHidden(1, true);
        view.setRowHidden(1, true);
    }

private slots:
    void pageHoldsVisibleColumnsAndRowsEscaped()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);

        const QString page = gridprinter::html(&view, QStringLiteral("Pracownicy & co"));
        QVERIFY(page.contains(QStringLiteral("<h2>Pracownicy &amp; co</h2>")));
        QVERIFY(page.contains(QStringLiteral("NAZWISKO I IMIĘ")));
        QVERIFY(page.contains(QStringLiteral("Żółć &lt;Gęś&gt; &amp; &quot;syn&quot;")));
        QVERIFY(page.contains(QStringLiteral("Kowalski Jan")));
        QVERIFY(page.contains(QStringLiteral("01.02.2024")));
        QVERIFY(!page.contains(QStringLiteral("UKRYTA")));
        QVERIFY(!page.contains(QStringLiteral("tajne")));
        QVERIFY(!page.contains(QStringLiteral("wiersz ukryty")));
    }

    void blankLeadingColumnIsLeftOut()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Tfdb fdb;
        fdb.openMain(dir.path(), QStringLiteral("dedoradiz.db"));
        fdb.openCounter(dir.path());
        fdb.openDeclarations(dir.path());
        fdb.openVehicles(dir.path());
        fdb.openDatasets();
        fdb.adurlopy.insert();
        fdb.adurlopy.setFieldValue(QStringLiteral("idprac"), 3);
        fdb.adurlopy.setFieldValue(QStringLiteral("od"), QDate(2024, 7, 1));
        fdb.adurlopy.applyUpdates(-1);

        DBGrid grid(&fdb.Dataurlopy, {{QStringLiteral("od"), QStringLiteral("OD")},
                                      {QStringLiteral("do"), QStringLiteral("DO")}});
        grid.datasetModel()->setLeadingBlankColumn(true);
        QCOMPARE(grid.model()->columnCount(), 3);

        const QString page = gridprinter::html(&grid, QStringLiteral("Urlopy"));
        QCOMPARE(page.count(QStringLiteral("</th>")), 2);
        QCOMPARE(page.count(QStringLiteral("</td>")), 2);
        QVERIFY(page.contains(QStringLiteral("<td>01.07.2024</td><td></td>")));

        const QString pdf = dir.filePath(QStringLiteral("urlopy.pdf"));
        QVERIFY(gridprinter::toPdf(&grid, QStringLiteral("Urlopy"), pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void pdfIsWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);

        const QString path = dir.filePath(QStringLiteral("lista.pdf"));
        QVERIFY(gridprinter::toPdf(&view, QStringLiteral("Pracownicy"), path));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 1000);
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void pdfToUnwritablePlaceFails()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);
        QVERIFY(!gridprinter::toPdf(&view, QStringLiteral("Pracownicy"),
                                    dir.filePath(QStringLiteral("brak/lista.pdf"))));
    }

    void previewOpensModallyWithTitle()
    {
        QTableView view;
        QStandardItemModel model;
        fillGrid(view, model);

        QString shownTitle;
        testutil::onNextModal([&shownTitle](QWidget *modal) {
            if (qobject_cast<QPrintPreviewDialog *>(modal))
                shownTitle = modal->windowTitle();
            modal->close();
        });
        gridprinter::preview(&view, QStringLiteral("Urlopy"), nullptr);
        QCOMPARE(shownTitle, QStringLiteral("Urlopy"));
    }
};

QTEST_MAIN(TestGridPrinter)
#include "test_gridprinter.moc"
