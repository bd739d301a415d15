// What the server answers, and how the transport takes it: only a whole 200
// answer from the server itself becomes a file; everything else writes
// nothing and says why.
#include "tests/documents/downloadtesting.h"
#include "tests/documents/downloadtestbed.h"

#include <QScopeGuard>
#include <QtTest>

// A test tells a server what to answer, starts one download, waits for its end and compares the
// dialog, the job and the folder on disk. m_server, m_webCopy and m_dir come from the private base
// and are set up by init() before every test and data row. QObject has to stay the first base,
// because moc requires it.
class TestServerAnswers : public QObject, private DownloadTestBed
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void redirectToAnotherPortNotFollowed();
    void bodyArrivesAsSent_data();
    void bodyArrivesAsSent();
    void answerReadWholeOrRefused_data();
    void answerReadWholeOrRefused();
    void proxiedAddressGoesThroughProxy();
    void loopbackAddressGoesAroundProxy();
    void secureAddressNeedsASecureServer();
    void onlyA200DeliversADocument_data();
    void onlyA200DeliversADocument();
    void silentServerEndsTheTransfer_data();
    void silentServerEndsTheTransfer();
};

void TestServerAnswers::init()
{
    // setUp() reports failure by its return value; QVERIFY turns that into a failed test, and
    // QtTest then skips the test function itself.
    QVERIFY(setUp());
}

void TestServerAnswers::cleanup()
{
    tearDown();
}

void TestServerAnswers::redirectToAnotherPortNotFollowed()
{
    // A second server on its own port is the redirect's target. It would serve the file, so
    // nothing but a refusal to follow keeps its request list empty.
    HttpTestServer other;
    other.answer("/f/plik.pdf", {200, "obce bajty", true, -1, -1});
    m_server->answer("/f/plik.pdf", {302, "", true, -1, -1});
    m_server->redirect("/f/plik.pdf", other.url("/f/plik.pdf").toEncoded());

    DownloadDialog *dialog = startDownload("/f/plik.pdf", m_dir->filePath(QStringLiteral("Pobrane/f/")));
    QVERIFY(waitForEnd(dialog));
    // Gives a followed redirect time to reach the other server; without the wait an empty request
    // list would prove little.
    QTest::qWait(50);

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY(other.requests.isEmpty());
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    QVERIFY2(labelText(dialog, "StatusLabel").contains(QStringLiteral("kodem 302")), qPrintable(labelText(dialog, "StatusLabel")));
}

void TestServerAnswers::bodyArrivesAsSent_data()
{
    // The server holds a compressed form in both rows; the flag decides whether it sends that
    // although the client asked for identity.
    QTest::addColumn<bool>("gzipAlways");
    QTest::addColumn<bool>("completes");

    QTest::newRow("server honours identity") << false << true;
    QTest::newRow("compressed anyway, broken") << true << false;
}

void TestServerAnswers::bodyArrivesAsSent()
{
    QFETCH(bool, gzipAlways);
    QFETCH(bool, completes);
    const QByteArray plain = randomBytes(600 * 1024);
    m_server->answer("/k/dane.xls", {200, plain, true, -1, -1});
    // A gzip header followed by bytes that do not decode.
    m_server->compress("/k/dane.xls", QByteArray::fromHex("1f8b08000000000000ff") + randomBytes(300 * 1024), gzipAlways);
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/k/"));

    DownloadDialog *dialog = startDownload("/k/dane.xls", folder);
    QVERIFY(waitForEnd(dialog));

    // One request in both rows: the client does not ask again after a body it cannot decode.
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().acceptEncoding, QByteArray("identity"));
    if (completes) {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
        QCOMPARE(readFile(folder + QStringLiteral("dane.xls")), plain);
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").startsWith(QStringLiteral("Błąd: ")), qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestServerAnswers::answerReadWholeOrRefused_data()
{
    // Each piece is sent on its own, so a row can cut the answer in the middle of a number, a line
    // end or the body.
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QByteArray>("body"); // the file written; null when the download must fail
    QTest::addColumn<QString>("message");

    const QString broken = QStringLiteral("połączenie z serwerem zostało przerwane");
    const QByteArray chunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
        QByteArray body;
        QString message;
    };
    // In the first row the size line "10" is split between two pieces and is hex for 16 bytes;
    // "5;ext=1" announces five more with an extension to be skipped, and the trailer after the
    // zero chunk is dropped. That makes 16 + 5 = 21 bytes on disk. Where a chunk of 16 stops after
    // 8 bytes, or the zero chunk never comes, the closed connection does not count as the end of
    // the body. The failing rows have {} for the body, which gives a null QByteArray.
    const QList<Case> cases = {
        {"chunked, lines split across reads",
         {chunkedHead + "1", "0\r\n01234567", "89abcdef\r", "\n5;ext=1\r\nhello\r\n0\r\n", "Trailer: x\r\n\r\n"},
         "0123456789abcdefhello", {}},
        {"head split across reads", {"HTTP/1.1 200 OK\r\nContent-Le", "ngth: 10\r\n\r", "\n01234", "56789"}, "0123456789", {}},
        {"interim answer first", {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}, "ok", {}},
        {"chunked, cut inside a chunk", {chunkedHead + "10\r\n01234567"}, {}, broken},
        {"chunked, last chunk missing", {chunkedHead + "2\r\nok\r\n"}, {}, broken},
        {"closed before answering", {}, {}, broken},
        {"closed inside the head", {"HTTP/1.1 200 OK\r\nContent-Len"}, {}, broken},
        {"not an HTTP answer", {"SSH-2.0-OpenSSH_9.2\r\n\r\n"}, {}, broken},
        {"lengths disagree", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nokk"}, {}, broken},
        {"compressed on the way", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", "2\r\nab\r\n0\r\n\r\n"}, {},
         QStringLiteral("zakodowanej (gzip)")},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.pieces << c.body << c.message;
}

void TestServerAnswers::answerReadWholeOrRefused()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    m_server->answerRaw("/r/plik.bin", pieces);
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/r/"));

    DownloadDialog *dialog = startDownload("/r/plik.bin", folder);
    QVERIFY(waitForEnd(dialog));

    // At least one request, not exactly one, is required here, and the header fields are checked
    // on the first. The check also keeps first() from running on an empty list.
    QVERIFY(!m_server->requests.isEmpty());
    for (const char *field : {"User-Agent: WebCopy", "Accept-Encoding: identity", "Cache-Control: no-cache", "Pragma: no-cache"})
        QVERIFY2(m_server->requests.first().fields.contains(field), field);
    // Null, not empty, marks a row that must fail.
    if (!body.isNull()) {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
        QCOMPARE(readFile(folder + QStringLiteral("plik.bin")), body);
        // Counts the decoded body: 21 for the first row, without size lines and trailer.
        QCOMPARE(dialog->job()->bytesReceived(), body.size());
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").contains(message), qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestServerAnswers::proxiedAddressGoesThroughProxy()
{
    // The test server plays the proxy: it is asked for the whole address.
    const QByteArray body = randomBytes(70000);
    // A client talking to a proxy puts the full URL in the request line, so the answer is stored
    // under that and not under a path. Names ending in .invalid never resolve, so a completed
    // download can only have come through the proxy.
    m_server->answer("http://dokumenty.invalid/f/plik.pdf", {200, body, true, -1, -1});
    qputenv("http_proxy", m_server->address().toLatin1());
    // An exemption inherited from the environment could lead around the proxy.
    qunsetenv("no_proxy");
    // Runs also when a QVERIFY below returns early, so the setting does not reach the next test.
    const auto noProxyAgain = qScopeGuard([] { qunsetenv("http_proxy"); });
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/f/"));

    // startDownload() takes a path on the test server, so this test calls download() itself and
    // catches the dialog from the signal. The pointer is checked right after the call, hence the
    // signal must come during it.
    DownloadDialog *dialog = nullptr;
    connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
    m_webCopy->download(QUrl(QStringLiteral("http://dokumenty.invalid/f/plik.pdf")), folder);
    QVERIFY(dialog);
    QVERIFY(waitForEnd(dialog));

    QVERIFY2(dialog->job()->outcome() == DownloadJob::Outcome::Completed, qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(readFile(folder + QStringLiteral("plik.pdf")), body);
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().userAgent, QByteArray("WebCopy"));
}

void TestServerAnswers::loopbackAddressGoesAroundProxy()
{
    // No proxy can reach this machine's own server: the proxy set here does not even listen.
    QTcpServer closed;
    // Listening and closing again yields a port number that was free a moment ago. The number has
    // to be read before close(), after which serverPort() returns 0.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QByteArray nowhere = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
    closed.close();
    qputenv("http_proxy", nowhere);
    qputenv("all_proxy", nowhere);
    const auto noProxyAgain = qScopeGuard([] {
        qunsetenv("http_proxy");
        qunsetenv("all_proxy");
    });
    const QByteArray body = randomBytes(5000);
    m_server->answer("/f/plik.pdf", {200, body, true, -1, -1});
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/f/"));

    DownloadDialog *dialog = startDownload("/f/plik.pdf", folder);
    QVERIFY(waitForEnd(dialog));
    QVERIFY2(dialog->job()->outcome() == DownloadJob::Outcome::Completed, qPrintable(labelText(dialog, "StatusLabel")));
    QCOMPARE(readFile(folder + QStringLiteral("plik.pdf")), body);
    // A bare path is what a server gets when asked directly; through a proxy it would be the whole
    // address.
    QCOMPARE(m_server->requests.first().path, QByteArray("/f/plik.pdf"));
}

void TestServerAnswers::secureAddressNeedsASecureServer()
{
    // https:// to a server that answers the greeting in plain HTTP: no secure connection, nothing written.
    QTcpServer plain;
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    // Runs once the event loop turns in waitForEnd(). The server discards the bytes of the TLS
    // greeting and replies in plain text, so the handshake cannot succeed. The socket is the
    // context of the inner connection, which ends with it.
    connect(&plain, &QTcpServer::newConnection, this, [&plain] {
        QTcpSocket *socket = plain.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
        });
    });
    const QUrl address(QStringLiteral("https://127.0.0.1:%1/f/plik.pdf").arg(plain.serverPort()));
    DownloadDialog *dialog = nullptr;
    connect(m_webCopy.get(), &WebCopy::dialogOpened, this, [&dialog](DownloadDialog *d) { dialog = d; });
    m_webCopy->download(address, m_dir->filePath(QStringLiteral("Pobrane/f/")));
    QVERIFY(dialog);
    QVERIFY(waitForEnd(dialog));

    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QCOMPARE(labelText(dialog, "StatusLabel"),
             QStringLiteral("Błąd: nie można nawiązać bezpiecznego połączenia z serwerem 127.0.0.1."));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
}

void TestServerAnswers::onlyA200DeliversADocument_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("message"); // empty: an empty document is written

    // Four rows carry a success code and yet must fail: a code other than 200 is refused, even 201
    // with a full body. The 206 row brings bytes 0 to 4 of 10, which would be half a file. The
    // last row turns the rule round: with 200 and a length of 0, nothing to read is still a whole
    // document.
    const struct
    {
        const char *name;
        QByteArray answer;
        const char *message;
    } cases[] = {
        {"204 with a body", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\nhello", "kodem 204"},
        {"204 without a body", "HTTP/1.1 204 No Content\r\n\r\n", "kodem 204"},
        {"201", "HTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello", "kodem 201"},
        {"206, part of the file", "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-4/10\r\nContent-Length: 5\r\n\r\nhello",
         "kodem 206"},
        {"200 with an empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.answer << QString::fromUtf8(c.message);
}

void TestServerAnswers::onlyA200DeliversADocument()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    m_server->answerRaw("/r/plik.pdf", {answer});
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/r/"));

    DownloadDialog *dialog = startDownload("/r/plik.pdf", folder);
    QVERIFY(waitForEnd(dialog));

    if (message.isEmpty()) {
        QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Completed);
        // Existence is checked on its own, since empty content says nothing about whether there is
        // a file.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("plik.pdf")));
        QCOMPARE(readFile(folder + QStringLiteral("plik.pdf")), QByteArray());
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    QVERIFY2(labelText(dialog, "StatusLabel").contains(message), qPrintable(labelText(dialog, "StatusLabel")));
    // Nothing written, so the next double-click asks the server again.
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    QVERIFY(!button(dialog, "OpenFileButton")->isEnabled());
}

void TestServerAnswers::silentServerEndsTheTransfer_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // sent 30 ms apart, then the server falls silent
    QTest::addColumn<bool>("completes");

    QList<QByteArray> steady = {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n"};
    // The 40 letters, 30 ms apart, take about 40 × 30 = 1200 ms against a limit of 700 ms. After
    // 'z' at i = 25 the letters start over with 'a'.
    for (int i = 0; i < 40; ++i)
        steady << QByteArray(1, char('a' + i % 26)); // longer than the limit in all, never silent for it
    const QList<QByteArray> cut = {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n01234"};
    QTest::newRow("never answers") << QList<QByteArray>() << false;
    QTest::newRow("stops in the body") << cut << false;
    QTest::newRow("slow but steady") << steady << true;
}

void TestServerAnswers::silentServerEndsTheTransfer()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(bool, completes);
    // In the failing rows the third argument keeps the connection open after the last piece. A
    // closed connection would end the transfer with another message, and here the limit has to do
    // it.
    m_server->answerRaw("/s/plik.zip", pieces, !completes);
    m_webCopy->setStallLimit(std::chrono::milliseconds(700));
    const QString folder = m_dir->filePath(QStringLiteral("Pobrane/s/"));

    DownloadDialog *dialog = startDownload("/s/plik.zip", folder);
    QVERIFY(waitForEnd(dialog));

    if (completes) {
        QVERIFY2(dialog->job()->outcome() == DownloadJob::Outcome::Completed, qPrintable(labelText(dialog, "StatusLabel")));
        QCOMPARE(readFile(folder + QStringLiteral("plik.zip")).size(), 40);
        return;
    }
    QCOMPARE(dialog->job()->outcome(), DownloadJob::Outcome::Failed);
    // The limit of 700 ms is shown in whole seconds and appears as 1 s, not 0.
    QCOMPARE(labelText(dialog, "StatusLabel"),
             QStringLiteral("Błąd: serwer przestał przesyłać dane (nic nie nadeszło przez 1 s), plik nie został pobrany."));
    QCOMPARE(button(dialog, "CancelButton")->text(), QStringLiteral("Zamknij"));
    QCOMPARE(entriesUnder(m_dir->path()), QStringList());
    m_server->release();
}

QTEST_MAIN(TestServerAnswers)
#include "test_serveranswers.moc"
