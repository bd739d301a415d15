#pragma once

// A small HTTP server on 127.0.0.1 for the download tests. Each path gets a
// canned answer; a body can be sent without a length, stopped half-way
// (held open until released), cut off by closing the connection, sent
// compressed, or replaced by a redirect to another address. A raw answer is
// sent byte for byte as given, in separate pieces, for what a server can get
// wrong or cut short.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

class HttpTestServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool sendLength = true;
        qint64 holdAfter = -1; // send this many body bytes, then wait for release()
        qint64 dropAfter = -1; // send this many body bytes, then close the connection
    };

    struct Request
    {
        QByteArray path; // as sent, still percent-encoded
        QByteArray userAgent;
        QByteArray acceptEncoding;
        QList<QByteArray> fields; // every header field line as sent
    };

    HttpTestServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QUrl url(const QByteArray &encodedPath) const { return QUrl(address() + QString::fromLatin1(encodedPath)); }

    // encodedPath as it travels on the wire ("/a/Wz%C3%B3r.doc").
    void answer(const QByteArray &encodedPath, const Answer &a) { m_answers.insert(encodedPath, a); }
    // Adds a Location header to that path's answer.
    void redirect(const QByteArray &encodedPath, const QByteArray &location) { m_locations.insert(encodedPath, location); }
    // Sends `gzipped` with "Content-Encoding: gzip" in place of the body when the
    // client accepts gzip, or always.
    void compress(const QByteArray &encodedPath, const QByteArray &gzipped, bool always)
    {
        m_compressed.insert(encodedPath, {gzipped, always});
    }

    // Answers with exactly these bytes, written one piece at a time with a
    // pause between (so that they arrive in separate reads), then closes, or
    // with keepOpen stays silent until release().
    void answerRaw(const QByteArray &encodedPath, const QList<QByteArray> &pieces, bool keepOpen = false)
    {
        m_raw.insert(encodedPath, {pieces, keepOpen});
    }

    // Sends the rest of every held body.
    void release()
    {
        for (const Held &h : std::as_const(m_held)) {
            if (!h.socket)
                continue;
            h.socket->write(h.rest);
            h.socket->disconnectFromHost();
        }
        m_held.clear();
    }

    QList<Request> requests;

private:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray rest;
    };

    void serve(QTcpSocket *socket)
    {
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            Request request;
            request.path = lines.value(0).split(' ').value(1);
            for (const QByteArray &line : lines.mid(1))
                request.fields.append(line.trimmed());
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    request.userAgent = line.mid(11).trimmed();
                else if (line.toLower().startsWith("accept-encoding:"))
                    request.acceptEncoding = line.mid(16).trimmed();
            requests.append(request);
            buffer->clear();
            if (m_raw.contains(request.path)) {
                const auto &[pieces, keepOpen] = m_raw[request.path];
                sendPieces(socket, pieces, keepOpen);
                return;
            }
            Answer answer = m_answers.value(request.path, Answer{404, "brak", true, -1, -1});
            QByteArray extra;
            if (m_locations.contains(request.path))
                extra += "Location: " + m_locations.value(request.path) + "\r\n";
            const auto gz = m_compressed.constFind(request.path);
            if (gz != m_compressed.constEnd() && (gz->second || request.acceptEncoding.contains("gzip"))) {
                answer.body = gz->first;
                extra += "Content-Encoding: gzip\r\n";
            }
            respond(socket, answer, extra);
        });
    }

    void respond(QTcpSocket *socket, const Answer &a, const QByteArray &extraHeaders)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
        head += extraHeaders;
        if (a.sendLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (a.holdAfter >= 0) {
            socket->write(a.body.left(a.holdAfter));
            m_held.append({socket, a.body.mid(a.holdAfter)});
            return;
        }
        if (a.dropAfter >= 0) {
            socket->write(a.body.left(a.dropAfter));
            socket->flush();
            socket->disconnectFromHost();
            return;
        }
        socket->write(a.body);
        socket->disconnectFromHost(); // after the pending bytes are written
    }

    void sendPieces(QTcpSocket *socket, QList<QByteArray> pieces, bool keepOpen)
    {
        if (pieces.isEmpty()) {
            if (keepOpen)
                m_held.append({socket, QByteArray()});
            else
                socket->disconnectFromHost();
            return;
        }
        socket->write(pieces.takeFirst());
        socket->flush();
        QTimer::singleShot(30, socket, [this, socket, pieces, keepOpen] { sendPieces(socket, pieces, keepOpen); });
    }

    // The reason phrases real servers send, in English.
    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return status < 300 ? "OK" : "Error";
        }
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, QByteArray> m_locations;
    QHash<QByteArray, std::pair<QList<QByteArray>, bool>> m_raw;
    QHash<QByteArray, std::pair<QByteArray, bool>> m_compressed;
    QList<Held> m_held;
};
