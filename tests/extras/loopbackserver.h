/*
 * Each connection accepted by the listening socket goes to handle(), which collects bytes until
 * the request head is complete, notes what was asked, and answers from a table keyed by path.
 * Routes are looked up when a request arrives, so a path can be registered or replaced at any time
 * before it is asked for. All of it runs in the event loop of the thread that made the server, so
 * a client in that thread must keep events running while it waits. The three public lists grow in
 * the order requests come in.
 */
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

// A small HTTP server on 127.0.0.1 for tests: answers GET (and POST, whose
// body it ignores) with the bodies registered by path, 404 otherwise, and
// records what was asked. A route may add headers, require a cookie (403
// without it), or promise more than it sends and then hang up or stall.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide;
        // base() reads the chosen port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                handle(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QUrl url(const QString &path) const { return QUrl(base() + path); }

    void serve(const QString &path, const QByteArray &body,
               const QByteArray &contentType = "application/octet-stream")
    {
        m_routes.insert(path, {body, contentType, {}, {}});
    }

    void serveWith(const QString &path, const QByteArray &body, const QByteArray &contentType,
                   const QByteArray &headers, const QByteArray &requiredCookie = {})
    {
        m_routes.insert(path, {body, contentType, headers, requiredCookie});
    }

    // Promises `length` bytes, sends `body`, then closes (or, stalling, keeps the line open).
    void serveBroken(const QString &path, const QByteArray &body, qint64 length, bool stall)
    {
        m_routes.insert(path, {body, "application/octet-stream", {}, {}, length, stall});
    }

    QStringList requestedPaths;
    QStringList methods;
    QStringList userAgents;

private:
    struct Route
    {
        QByteArray body;
        QByteArray contentType;
        QByteArray headers; // whole lines, each ending in \r\n
        // Looked for anywhere in the Cookie header, so one cookie among several is enough. Empty
        // means no check.
        QByteArray requiredCookie;
        // Below zero, the body's real size is announced; zero or more is announced as it stands,
        // whatever the body holds.
        qint64 length = -1;
        bool stall = false;
    };

    void handle(QTcpSocket *socket)
    {
        // The head may arrive in several reads. The buffer is shared with the lambda, which
        // outlives this call.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Splitting at \n leaves a \r on each line, which the trimmed() calls below take off.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            const QString path = QString::fromLatin1(requestLine.value(1));
            requestedPaths << path;
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    userAgents << QString::fromLatin1(line.mid(11).trimmed());
            QByteArray cookie;
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("cookie:"))
                    cookie = line.mid(7).trimmed();
            methods << QString::fromLatin1(requestLine.value(0));
            buffer->clear();

            QByteArray response;
            bool stall = false;
            // The recorded path stays as sent, but the lookup decodes it: a route "/a b" answers a
            // request for "/a%20b".
            const auto route = m_routes.constFind(QUrl::fromPercentEncoding(path.toLatin1()));
            if (route == m_routes.constEnd()) {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else if (!route->requiredCookie.isEmpty() && !cookie.contains(route->requiredCookie)) {
                response = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                const qint64 length = route->length >= 0 ? route->length : route->body.size();
                response = "HTTP/1.1 200 OK\r\nContent-Type: " + route->contentType + "\r\n" + route->headers
                           + "Content-Length: " + QByteArray::number(length)
                           + "\r\nConnection: close\r\n\r\n" + route->body;
                stall = route->stall;
            }
            socket->write(response);
            // disconnectFromHost() first sends what is still waiting to be written, so the client
            // gets the whole response before the close.
            if (!stall)
                socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
};
