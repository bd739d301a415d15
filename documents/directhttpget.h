#pragma once

#include "documents/httpresponseparser.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

#include <functional>
#include <utility>

class QTcpSocket;

// One GET of a plain http:// address over a connection of its own, in the
// thread that owns it. The socket is unbuffered, so each read goes from the
// kernel straight into one buffer kept for the whole transfer, and the body is
// handed to the sink from there: no other thread, no copy per chunk. Used
// where no proxy stands between us and the server; the network manager
// serves every other case.
class DirectHttpGet : public QObject
{
    Q_OBJECT
public:
    using Header = std::pair<QByteArray, QByteArray>;
    using BodySink = std::function<bool(const char *data, qint64 size)>;

    // Large reads into one buffer kept for the whole transfer.
    static constexpr qint64 ReadSize = 256 * 1024;

    // headers: sent as given, after Host; the connection is closed after one response.
    // sink: receives the body in order; false stops the transfer without a signal.
    DirectHttpGet(const QUrl &address, const QList<Header> &headers, BodySink sink, QObject *parent = nullptr);
    ~DirectHttpGet() override;

    void start();
    // Ends the transfer at once; no signal follows.
    void abort();

    int status() const { return m_parser.status(); }
    QByteArray header(QByteArrayView name) const { return m_parser.header(name); }
    qint64 contentLength() const { return m_parser.contentLength(); }
    // In the network manager's terms, so that both routes word failures alike;
    // NoError after finished() means the whole body arrived.
    QNetworkReply::NetworkError error() const { return m_error; }

signals:
    // Status and header fields are known; no body byte has been handed on yet.
    void headReceived();
    // After each batch of reads handed on.
    void progressed();
    void finished();

private:
    void sendRequest();
    void readAvailable();
    bool handle(HttpResponseParser::Result result);
    void socketFailed();
    void finish(QNetworkReply::NetworkError error);

    QUrl m_address;
    QList<Header> m_headers;
    HttpResponseParser m_parser;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_buffer;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    bool m_connected = false;
    bool m_done = false;
};
