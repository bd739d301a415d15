#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

// A small HTTP server on 127.0.0.1 for tests: answers GET with the bodies
// registered by path, 404 otherwise, and records what was asked.
class LoopbackServer
{
public:
    LoopbackServer()
    {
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
        m_routes.insert(path, {body, contentType});
    }

    QStringList requestedPaths;
    QStringList userAgents;

private:
    struct Route
    {
        QByteArray body;
        QByteArray contentType;
    };

    void handle(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            const QString path = QString::fromLatin1(requestLine.value(1));
            requestedPaths << path;
            for (const QByteArray &line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    userAgents << QString::fromLatin1(line.mid(11).trimmed());
            buffer->clear();

            QByteArray response;
            const auto route = m_routes.constFind(QUrl::fromPercentEncoding(path.toLatin1()));
            if (route == m_routes.constEnd()) {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                response = "HTTP/1.1 200 OK\r\nContent-Type: " + route->contentType
                           + "\r\nContent-Length: " + QByteArray::number(route->body.size())
                           + "\r\nConnection: close\r\n\r\n" + route->body;
            }
            socket->write(response);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
};
