/*
 * Feeds ready-made HTTP responses to HttpResponseParser and checks that the outcome does not
 * depend on where the reads are cut. parse() sets the two callbacks, feeds pieces until the parser
 * returns something other than NeedMore, and otherwise reports the end of input. The table test
 * replays every response whole, cut in two at each position, and byte by byte. The remaining tests
 * cover callbacks that return false and a head that is too long.
 */
#include "documents/httpresponseparser.h"

#include <QtTest>

using Result = HttpResponseParser::Result;

namespace {

// What one run of the parser left behind. A length of -1 means that no body length is in force, as
// with chunked bodies.
struct Outcome
{
    Result result = Result::NeedMore;
    int status = 0;
    qint64 length = -1;
    QByteArray body;
    bool bodyBeforeHead = false;
};

// Feeds the pieces in order as reads from a connection that then closes.
Outcome parse(const QList<QByteArrayView> &pieces)
{
    Outcome out;
    bool headSeen = false;
    HttpResponseParser parser;
    // The flag set here lets bodyRead notice a body piece that arrives before the head was
    // announced. Returning true tells the parser to carry on.
    parser.headRead = [&] {
        headSeen = true;
        return true;
    };
    parser.bodyRead = [&](const char *data, qint64 size) {
        // The flag is or-ed in, so one early piece stays on record even if later pieces come in
        // the right order.
        out.bodyBeforeHead |= !headSeen;
        // The body may come in several calls, depending on the split, so the pieces are joined
        // before comparing.
        out.body.append(data, size);
        return true;
    };
    // The first result other than NeedMore ends the loop, and pieces after it are not fed.
    for (const QByteArrayView piece : pieces)
        if ((out.result = parser.feed(piece.data(), piece.size())) != Result::NeedMore)
            break;
    // Only an unfinished parse is told that the connection closed. This step makes a body without
    // a length Complete and a cut one Truncated.
    if (out.result == Result::NeedMore)
        out.result = parser.endOfInput();
    out.status = parser.status();
    out.length = parser.contentLength();
    return out;
}

}

class TestHttpResponseParser : public QObject
{
    Q_OBJECT

private slots:
    void sameWhereverReadsSplit_data();
    void sameWhereverReadsSplit();
    void sinkStopsParse();
    void oversizedHeadRefusedHoweverSplit();
};

void TestHttpResponseParser::sameWhereverReadsSplit_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("body");

    const int complete = int(Result::Complete), malformed = int(Result::Malformed), truncated = int(Result::Truncated);
    QTest::newRow("length, bytes after it ignored")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA") << complete << 200 << qint64(5) << QByteArray("hello");
    // Chunk sizes are hexadecimal, so "A" announces ten bytes and the body has 5 + 10 = 15. The
    // extension after the semicolon and the trailer field must not reach the body.
    QTest::newRow("chunked, extension and trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;a=b\r\nhello\r\nA\r\n0123456789\r\n0\r\nX-Sum: 1\r\n\r\n")
        << complete << 200 << qint64(-1) << QByteArray("hello0123456789");
    // The length is expected to read -1, not 99, because the chunked coding overrides the field.
    QTest::newRow("chunked wins over a length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")
        << complete << 200 << qint64(-1) << QByteArray("ok");
    QTest::newRow("interim answers skipped")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")
        << complete << 200 << qint64(2) << QByteArray("ok");
    QTest::newRow("bare line feeds, folded field")
        << QByteArray("HTTP/1.0 200 OK\nX-Long: a\n b\nContent-Length: 2\n\nok") << complete << 200 << qint64(2) << QByteArray("ok");
    // With neither a length nor chunks, the body lasts until endOfInput(), so the blank line
    // inside it is plain data.
    QTest::newRow("until the connection closes")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\nabc\r\n\r\n") << complete << 200 << qint64(-1) << QByteArray("abc\r\n\r\n");
    // A 204 answer never carries a body, so the stated length of 3 is dropped and the parse
    // completes without waiting for bytes.
    QTest::newRow("no body after 204")
        << QByteArray("HTTP/1.1 204 No Content\r\nContent-Length: 3\r\n\r\n") << complete << 204 << qint64(-1) << QByteArray();
    QTest::newRow("error status, body read as sent")
        << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nbrak") << complete << 404 << qint64(4) << QByteArray("brak");

    QTest::newRow("length cut short")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello") << truncated << 200 << qint64(9) << QByteArray("hello");
    QTest::newRow("chunk cut short")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel") << truncated << 200 << qint64(-1) << QByteArray("hel");
    // The zero-size chunk has arrived, but the blank line that closes the trailer has not, so the
    // response is still incomplete.
    QTest::newRow("trailer cut short")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n") << truncated << 200 << qint64(-1) << QByteArray("ok");
    // The status line is whole here, yet the status stays 0: it is published only once the entire
    // head has been read.
    QTest::newRow("head cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Len") << truncated << 0 << qint64(-1) << QByteArray();

    // In the malformed rows the status and length columns are not compared, only the result and
    // the body.
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << malformed << 0 << qint64(-1) << QByteArray();
    QTest::newRow("status not a number") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n") << malformed << 0 << qint64(-1) << QByteArray();
    QTest::newRow("field without a colon") << QByteArray("HTTP/1.1 200 OK\r\nbroken\r\n\r\n") << malformed << 200 << qint64(-1) << QByteArray();
    QTest::newRow("lengths disagree")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2, 3\r\n\r\nokk") << malformed << 200 << qint64(-1) << QByteArray();
    QTest::newRow("negative length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nok") << malformed << 200 << qint64(-1) << QByteArray();
    QTest::newRow("chunk size not hexadecimal")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nok") << malformed << 200 << qint64(-1) << QByteArray();
    // The two announced bytes are delivered before the stray "X" is noticed, so the body holds
    // "ok" although the result is Malformed.
    QTest::newRow("chunk longer than its size")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n0\r\n\r\n") << malformed << 200 << qint64(-1) << QByteArray("ok");
}

void TestHttpResponseParser::sameWhereverReadsSplit()
{
    QFETCH(QByteArray, response);
    QFETCH(int, result);
    QFETCH(int, status);
    QFETCH(qint64, length);
    QFETCH(QByteArray, body);

    // In one read, in two at every point, and byte by byte.
    QList<QList<QByteArrayView>> splits = {{response}};
    // The end position is included, so a response of n bytes gives n + 1 splits. The first and
    // last have an empty piece, which must not change the outcome.
    for (qsizetype at = 0; at <= response.size(); ++at)
        splits.append({QByteArrayView(response).first(at), QByteArrayView(response).sliced(at)});
    // The pieces are views into response and copy nothing, so response must stay unchanged while
    // they are in use.
    QList<QByteArrayView> bytes;
    for (qsizetype i = 0; i < response.size(); ++i)
        bytes.append(QByteArrayView(response).sliced(i, 1));
    splits.append(bytes);

    for (const QList<QByteArrayView> &pieces : std::as_const(splits)) {
        // value(1) gives an empty view when there is only one piece, where at(1) would be out of
        // range.
        const QString where = QStringLiteral("pieces of %1 and %2 bytes").arg(pieces.first().size()).arg(pieces.value(1).size());
        const Outcome out = parse(pieces);
        QVERIFY2(int(out.result) == result, qPrintable(where));
        QVERIFY2(out.body == body, qPrintable(where + QStringLiteral(": ") + QString::fromLatin1(out.body)));
        QVERIFY2(!out.bodyBeforeHead, qPrintable(where));
        // After malformed input, the status and length may depend on how far the parser got, so
        // they are left out.
        if (out.result != Result::Malformed) {
            QCOMPARE(out.status, status);
            QCOMPARE(out.length, length);
        }
    }
}

void TestHttpResponseParser::sinkStopsParse()
{
    const QByteArray response = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd";
    // The first pass refuses at the head, the second accepts the head and refuses at the first
    // body piece.
    for (bool refuseHead : {true, false}) {
        HttpResponseParser parser;
        int bodyCalls = 0;
        parser.headRead = [&] { return !refuseHead; };
        parser.bodyRead = [&](const char *, qint64) {
            ++bodyCalls;
            return false;
        };
        QCOMPARE(parser.feed(response.constData(), response.size()), Result::Refused);
        // A refused head must keep bodyRead from being called at all, and a refused body piece
        // must not be followed by another.
        QCOMPARE(bodyCalls, refuseHead ? 0 : 1);
        QCOMPARE(parser.feed("more", 4), Result::Malformed); // nothing is read after a refusal
    }
}

void TestHttpResponseParser::oversizedHeadRefusedHoweverSplit()
{
    // Far longer than any real head, yet short enough to arrive in one large read.
    const QByteArray response = "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(100 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\nok";
    // The response is 102449 bytes long. The first two sizes both deliver it in one piece, while
    // 1000 gives 103 pieces, the last of 449 bytes.
    for (qsizetype readSize : {response.size(), qsizetype(256 * 1024), qsizetype(1000)}) {
        QList<QByteArrayView> pieces;
        for (qsizetype at = 0; at < response.size(); at += readSize)
            pieces.append(QByteArrayView(response).sliced(at, std::min(readSize, response.size() - at)));
        const Outcome out = parse(pieces);
        QCOMPARE(out.result, Result::Malformed);
        QVERIFY(out.body.isEmpty());
    }
}

// The parser needs no event loop, so the test runs without an application object.
QTEST_APPLESS_MAIN(TestHttpResponseParser)
#include "test_httpresponseparser.moc"
