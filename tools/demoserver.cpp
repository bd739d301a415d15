// Demo document server for trying the program without the real one:
//   demoserver --port 8765 --root sample/server
// Answers GET requests with the files under the root (HTTP/1.1, one request per
// connection), 404 for anything else. Paths are percent-decoded and must stay
// inside the root.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUrl>

namespace {

// Serves both as the size of one read and as the mark above which sendMore waits, so at most 512
// KiB of a file sits in the socket's buffer.
constexpr qint64 ChunkSize = 256 * 1024;
constexpr qsizetype MaxHeaderSize = 16 * 1024;

// Any code not listed gets the 405 line. finishWith cuts the first nine characters off, so each
// line must keep the "HTTP/1.1 " prefix.
QByteArray statusLine(int code)
{
    switch (code) {
    case 200: return "HTTP/1.1 200 OK\r\n";
    case 400: return "HTTP/1.1 400 Bad Request\r\n";
    case 404: return "HTTP/1.1 404 Not Found\r\n";
    default: return "HTTP/1.1 405 Method Not Allowed\r\n";
    }
}

// The file a request path names, or an empty string when it names none or
// would leave the root (dot-dot, backslashes, NULs, symbolic links out).
QString resolve(const QString &canonicalRoot, const QByteArray &target)
{
    // The query goes before decoding, so an encoded question mark stays part of the name:
    // "/a%3Fb?x=1" becomes "/a%3Fb" and then "/a?b".
    QByteArray rawPath = target;
    const qsizetype query = rawPath.indexOf('?');
    if (query >= 0)
        rawPath.truncate(query);
    const QString path = QUrl::fromPercentEncoding(rawPath);
    // These checks need the decoded text, or "%5C" and "%2e%2e" would slip past them. The leading
    // slash matters because the path is appended directly to the root.
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return {};
    // Only a whole segment counts, so a name such as "a..b" is still served.
    for (const QString &part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    const QFileInfo info(canonicalRoot + path);
    if (!info.isFile())
        return {};
    const QString canonical = info.canonicalFilePath();
    // Links are resolved by now. The added slash keeps a sibling out: with root /srv/a, a link to
    // /srv/ab/x does not match.
    if (!canonical.startsWith(canonicalRoot + QLatin1Char('/')))
        return {};
    return canonical;
}

// One connection: read the request head, answer, stream the file, close.
class Connection : public QObject
{
public:
    // The socket is the parent, so deleting it after the disconnect also deletes this object and
    // closes its file. That is why main keeps no pointer.
    Connection(QTcpSocket *socket, const QString &root) : QObject(socket), m_socket(socket), m_root(root)
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] { readHead(); });
        // Drives the stream: each time the socket has passed on some bytes, sendMore may top it
        // up.
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { sendMore(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void readHead()
    {
        if (m_answered)
            return;
        // The head can arrive in pieces, so they are gathered until the blank line shows up.
        m_head += m_socket->readAll();
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > MaxHeaderSize)
                finishWith(400);
            return;
        }
        // Set before answering, so that further input cannot start a second answer on this
        // connection.
        m_answered = true;
        const QList<QByteArray> request = m_head.left(m_head.indexOf("\r\n")).split(' ');
        if (request.size() != 3)
            return finishWith(400);
        if (request[0] != "GET")
            return finishWith(405);
        const QString file = resolve(m_root, request[1]);
        m_file.setFileName(file);
        // An empty name covers both a missing file and a refused path, so the client sees the same
        // 404 for either.
        if (file.isEmpty() || !m_file.open(QIODevice::ReadOnly))
            return finishWith(404);
        QTextStream(stdout) << "GET " << request[1] << " -> 200, " << m_file.size() << " B" << Qt::endl;
        m_socket->write(statusLine(200) + "Content-Type: application/octet-stream\r\nContent-Length: "
                        + QByteArray::number(m_file.size()) + "\r\nConnection: close\r\n\r\n");
        // Queues the first chunk; bytesWritten brings the later ones.
        sendMore();
    }

    // Keeps only a little of the file in memory, however large it is.
    void sendMore()
    {
        if (!m_file.isOpen() || m_socket->bytesToWrite() > ChunkSize)
            return;
        // An empty read means the end. A file of 600 KiB goes out as 256, 256 and 88 KiB, and the
        // fourth read closes it.
        const QByteArray chunk = m_file.read(ChunkSize);
        if (!chunk.isEmpty()) {
            m_socket->write(chunk);
            return;
        }
        m_file.close();
        // Qt sends what is still queued before it closes the connection.
        m_socket->disconnectFromHost();
    }

    void finishWith(int code)
    {
        // Needed for the oversized head, which gets here before readHead has set the flag.
        m_answered = true;
        // For 404 this gives "404 Not Found" and a newline, 14 bytes.
        const QByteArray body = statusLine(code).mid(9).trimmed() + "\n";
        QTextStream(stdout) << m_head.left(m_head.indexOf('\r')).left(200) << " -> " << code << Qt::endl;
        m_socket->write(statusLine(code) + "Content-Type: text/plain\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        m_socket->disconnectFromHost();
    }

    QTcpSocket *m_socket;
    QString m_root;
    QByteArray m_head;
    QFile m_file;
    bool m_answered = false;
};

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the files under a folder over HTTP on the loopback interface."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on."), QStringLiteral("port"),
                      QStringLiteral("8765")});
    parser.addOption({QStringLiteral("root"), QStringLiteral("Folder to serve."), QStringLiteral("dir"),
                      QStringLiteral(".")});
    parser.process(app);

    // resolve compares canonical paths by prefix, so the root must be canonical too. The result is
    // empty when the folder does not exist.
    const QString root = QFileInfo(parser.value(QStringLiteral("root"))).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        QTextStream(stderr) << "demoserver: no such folder: " << parser.value(QStringLiteral("root")) << Qt::endl;
        return 2;
    }
    bool portOk = false;
    // Fails for text that is no number and for values above 65535.
    const quint16 port = parser.value(QStringLiteral("port")).toUShort(&portOk);
    QTcpServer server;
    if (!portOk || !server.listen(QHostAddress::LocalHost, port)) {
        QTextStream(stderr) << "demoserver: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port"))
                            << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, root] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = server.nextPendingConnection())
            new Connection(socket, root);
    });
    // Prints the port really in use, which differs from the option when that is 0 and the system
    // picks one.
    QTextStream(stdout) << "demoserver: serving " << root << " on http://127.0.0.1:" << server.serverPort()
                        << Qt::endl;
    return app.exec();
}
