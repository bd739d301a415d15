/*
 * Checks DeclarationsPage with a catalogue of forms in a database, a small HTTP server on the
 * loopback address and a desktop that only records what it is asked to open. init() fills the
 * database before opening the data set and starts the server before the page is given its address.
 * Choosing a family narrows the grid, and a double click or Enter on a row then goes one of two
 * ways: a form already on disk is opened through the desktop, a missing one is requested from the
 * server. Each test reads the recorded requests to see which way was taken.
 */
#include "documents/declarationspage.h"
#include "documents/filetypeicons.h"

#include "dataviews/dbgrid.h"
#include "data/tfdb.h"
#include "documents/webcopy.h"
#include "tests/common/listtesting.h"
#include "tests/common/recordingdesktop.h"

#include <QHeaderView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records the request line of every HTTP request and answers 404.
class TinyServer : public QObject
{
public:
    // No port is given to listen(), so the system picks a free one and address() is meaningful
    // only after construction.
    TinyServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, hence the loop.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    // A request can arrive in pieces, so bytes are gathered for each socket until
                    // the blank line that ends the headers. Only then is the first line recorded,
                    // such as "GET /deklaracje/VAT/VAT-7.pdf HTTP/1.1".
                    buffer[s] += s->readAll();
                    if (!buffer[s].contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(buffer[s].left(buffer[s].indexOf("\r\n")));
                    s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the pending reply has been written out.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QTcpServer server;
    QHash<QTcpSocket *, QByteArray> buffer;
    QStringList requests;
};

// Name and folder of each form, in the order the grid must show them. The names are deliberately
// out of alphabetical order for the title test, and the folders vary in case, depth and common
// beginnings for the family filter.
const QList<QPair<QString, QString>> catalogue{
    {"CIT-8.pdf", "CIT\\"},        {"PIT-37.pdf", "PIT\\2015\\"}, {"PIT-16.pdf", "pit\\"},
    {"VAT-7.pdf", "VAT\\"},        {"VAT-UE.pdf", "VAT-UE\\"},    {"UPL-1.pdf", "UPL\\"},
    {"UPO.pdf", "UPO\\"},          {"PCC-3.pdf", "INNE\\"},       {"PIT-38.pdf", "ARCHIWUM\\PIT\\"},
};

// Sorted, so that the filter tests compare which forms are listed and not their order. Expected
// lists must therefore be written in sorted order too.
QStringList listedNames(DBGrid *grid)
{
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 0).data().toString();
    names.sort();
    return names;
}

}

class TestDeclarationsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> appDir;
    std::unique_ptr<Tfdb> fdb;
    std::unique_ptr<TinyServer> server;
    std::unique_ptr<RecordingDesktop> desktop;
    std::unique_ptr<WebCopy> webCopy;
    std::unique_ptr<DeclarationsPage> page;

    // Forms are kept in their own folder below the downloads, apart from other documents that may
    // share a folder and file name.
    QString declarationFile(const QString &relative) const { return appDir->path() + "/Pobrane/e-deklaracje/" + relative; }

    // A header line is enough content, since the recording desktop stands in for a real viewer.
    // The missing parent folders are created first.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    // Finds the row by the name in column 0 and fails with that name when it is not listed. The
    // failure returns only from this helper, so the caller's own checks still run.
    void doubleClickRow(const QString &nazwa)
    {
        DBGrid *grid = page->grid();
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == nazwa)
                row = r;
        QVERIFY2(row >= 0, qPrintable(nazwa));
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void init()
    {
        appDir = std::make_unique<QTemporaryDir>();
        fdb = std::make_unique<Tfdb>();
        fdb->openDeclarations(appDir->path());
        for (const auto &[nazwa, patch] : catalogue)
            fdb->aDConnection3.exec(QStringLiteral("insert into dokumenty (nazwa, patch) values (?, ?)"),
                                    {nazwa, patch});
        // Opened after the inserts, so that the forms are there when the page is built on it.
        fdb->addekl.open();
        server = std::make_unique<TinyServer>();
        desktop = std::make_unique<RecordingDesktop>();
        webCopy = std::make_unique<WebCopy>(*desktop);
        page = std::make_unique<DeclarationsPage>(*fdb, *webCopy, *desktop, appDir->path(), server->address());
        page->resize(800, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup()
    {
        // The page holds references to the other objects and goes first, then WebCopy, which
        // refers to the desktop. The folder is removed after the database object that was opened
        // in it.
        page.reset();
        webCopy.reset();
        server.reset();
        fdb.reset();
        appDir.reset();
    }

    void listsEveryFormBeforeAFamilyIsChosen()
    {
        DBGrid *grid = page->findChild<DBGrid *>(QStringLiteral("DBGrid4"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("nazwa"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("patch"));
        QCOMPARE(grid->model()->rowCount(), int(catalogue.size()));
    }

    // PIT-37 stands before PIT-16 in the catalogue, so if the click on the title sorted the rows,
    // the comparison would show it.
    void titlesLeaveTheFormsInTheirOrder()
    {
        DBGrid *grid = page->findChild<DBGrid *>(QStringLiteral("DBGrid4"));
        QVERIFY(grid);
        QVERIFY(!grid->isSortable());
        listtesting::clickTitle(grid->horizontalHeader(), 0);
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            QCOMPARE(grid->model()->index(row, 0).data().toString(), catalogue[row].first);
    }

    // A form belongs to a family when its folder path begins with the label, in either case. For
    // PIT that takes in "PIT\2015\" and "pit\" but not "ARCHIWUM\PIT\".
    void familyFilter_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("CIT") << "CIT" << QStringList{"CIT-8.pdf"};
        // Lower-case folder listed; PIT only deeper in the path is not.
        QTest::newRow("PIT") << "PIT" << QStringList{"PIT-16.pdf", "PIT-37.pdf"};
        QTest::newRow("UPL") << "UPL" << QStringList{"UPL-1.pdf"};
        QTest::newRow("UPO") << "UPO" << QStringList{"UPO.pdf"};
        // A folder name that only begins with the label still belongs to the family.
        QTest::newRow("VAT") << "VAT" << QStringList{"VAT-7.pdf", "VAT-UE.pdf"};
        QTest::newRow("INNE") << "INNE" << QStringList{"PCC-3.pdf"};
    }
    void familyFilter()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, listed);
        page->showFamily(QStringLiteral("INNE")); // a previous family is replaced, not combined
        page->showFamily(family);
        QCOMPARE(listedNames(page->grid()), listed);
    }

    void doubleClickOpensLocalCopy()
    {
        touch(declarationFile("PIT/2015/PIT-37.pdf"));
        page->showFamily(QStringLiteral("PIT"));
        doubleClickRow(QStringLiteral("PIT-37.pdf"));
        const QStringList opened = desktop->targets(QStringLiteral("file"));
        QCOMPARE(opened.size(), 1);
        // Canonical paths are compared because the page may spell the same file differently from
        // the test.
        QCOMPARE(QFileInfo(opened.first()).canonicalFilePath(),
                 QFileInfo(declarationFile("PIT/2015/PIT-37.pdf")).canonicalFilePath());
        // Lets the event loop run for a moment, so that a request sent by mistake would reach the
        // server and be recorded.
        QTest::qWait(100);
        QVERIFY(server->requests.isEmpty());
    }

    void enterOpensLocalCopyAndFormsShowTheirIcon()
    {
        touch(declarationFile("PIT/2015/PIT-37.pdf"));
        page->showFamily(QStringLiteral("PIT"));
        DBGrid *grid = page->grid();
        // Either row would do, as both PIT forms are PDF files. Equal cache keys mean that the
        // grid shows the same shared icon and not merely a similar one.
        const QIcon icon = grid->model()->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.cacheKey(), filetypeicons::icon(filetypeicons::Kind::Pdf).cacheKey());
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Home);
        // The PIT family has two rows, so a single step down is enough.
        if (grid->currentIndex().data().toString() != QStringLiteral("PIT-37.pdf"))
            QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("PIT-37.pdf"));
        QTest::keyClick(grid, Qt::Key_Return);
        const QStringList opened = desktop->targets(QStringLiteral("file"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened.first()).canonicalFilePath(),
                 QFileInfo(declarationFile("PIT/2015/PIT-37.pdf")).canonicalFilePath());
    }

    void doubleClickFetchesMissingForm()
    {
        // A document with the same folder and name is a different local file.
        touch(appDir->path() + "/Pobrane/VAT/VAT-7.pdf");
        page->showFamily(QStringLiteral("VAT"));
        doubleClickRow(QStringLiteral("VAT-7.pdf"));
        // The address is built from "/deklaracje/", the catalogue folder with its backslashes
        // turned into slashes, and the file name. As the server answers 404, nothing may be opened
        // or left on disk.
        QTRY_COMPARE(server->requests, QStringList{"GET /deklaracje/VAT/VAT-7.pdf HTTP/1.1"});
        QVERIFY(desktop->targets(QStringLiteral("file")).isEmpty());
        QVERIFY(!QFileInfo::exists(declarationFile("VAT/VAT-7.pdf")));
    }

    void doubleClickOnEmptyFamilyDoesNothing()
    {
        // No folder in the catalogue begins with this label, so the grid is empty and the double
        // click lands on no row.
        page->showFamily(QStringLiteral("BRAK"));
        QCOMPARE(page->grid()->model()->rowCount(), 0);
        QTest::mouseDClick(page->grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::qWait(100);
        // Looks at requests of every kind, not only at files opened.
        QVERIFY(desktop->requests.isEmpty());
        QVERIFY(server->requests.isEmpty());
    }
};

QTEST_MAIN(TestDeclarationsPage)
#include "test_declarationspage.moc"
