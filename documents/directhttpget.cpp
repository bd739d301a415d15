#include "documents/directhttpget.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace {

// Reads taken in one go before the event loop gets its turn again: data can
// pour in faster than it is written, and the windows must still be served.
// Measured on loopback: 16 let the GUI thread go 22 ms without serving a
// timer, 4 about 13 ms, at the same throughput.
constexpr int ReadsPerEvent = 4;

}

DirectHttpGet::DirectHttpGet(const QUrl &address, const QList<Header> &headers, BodySink sink, QObject *parent)
    : QObject(parent), m_address(address), m_headers(headers)
{
    m_parser.headRead = [this] {
        emit headReceived();
        return !m_done;
    };
    m_parser.bodyRead = [this, sink = std::move(sink)](const char *data, qint64 size) {
        return sink(data, size) && !m_done;
    };
}

DirectHttpGet::~DirectHttpGet() = default;

void DirectHttpGet::start()
{
    m_buffer.resize(ReadSize);
    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &DirectHttpGet::sendRequest);
    connect(m_socket, &QTcpSocket::readyRead, this, &DirectHttpGet::readAvailable);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &DirectHttpGet::socketFailed);
    // Unbuffered: read() then takes the bytes from the kernel into our buffer
    // instead of copying them out of the socket's own.
    m_socket->connectToHost(m_address.host(), quint16(m_address.port(80)), QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void DirectHttpGet::abort()
{
    // The buffer stays until this object goes: a sink may be calling from inside it.
    m_done = true;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void DirectHttpGet::sendRequest()
{
    if (m_done)
        return;
    m_connected = true;
    QByteArray target = m_address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = m_address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (m_address.port() != -1 && m_address.port() != 80)
        host += ':' + QByteArray::number(m_address.port());
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &[name, value] : std::as_const(m_headers))
        request += name + ": " + value + "\r\n";
    request += "Connection: close\r\n\r\n";
    if (m_socket->write(request) != request.size())
        finish(QNetworkReply::RemoteHostClosedError);
}

void DirectHttpGet::readAvailable()
{
    if (m_done)
        return;
    for (int i = 0; i < ReadsPerEvent; ++i) {
        const qint64 n = m_socket->read(m_buffer.data(), m_buffer.size());
        if (n == 0)
            break; // nothing more for now; the socket says when there is
        if (n < 0) {
            socketFailed();
            return;
        }
        if (!handle(m_parser.feed(m_buffer.constData(), n)))
            return;
    }
    emit progressed();
}

bool DirectHttpGet::handle(HttpResponseParser::Result result)
{
    switch (result) {
    case HttpResponseParser::Result::NeedMore:
        return !m_done;
    case HttpResponseParser::Result::Complete:
        finish(QNetworkReply::NoError);
        return false;
    case HttpResponseParser::Result::Malformed:
        finish(QNetworkReply::ProtocolFailure);
        return false;
    case HttpResponseParser::Result::Truncated:
        finish(QNetworkReply::RemoteHostClosedError);
        return false;
    case HttpResponseParser::Result::Refused:
        abort();
        return false;
    }
    return false;
}

void DirectHttpGet::socketFailed()
{
    if (m_done)
        return;
    switch (m_socket->error()) {
    case QAbstractSocket::RemoteHostClosedError:
        // The end of the connection ends a body sent without a length; bytes
        // still unread come first.
        for (qint64 n; (n = m_socket->read(m_buffer.data(), m_buffer.size())) > 0;)
            if (!handle(m_parser.feed(m_buffer.constData(), n)))
                return;
        handle(m_parser.endOfInput());
        return;
    case QAbstractSocket::ConnectionRefusedError:
        finish(QNetworkReply::ConnectionRefusedError);
        return;
    case QAbstractSocket::HostNotFoundError:
        finish(QNetworkReply::HostNotFoundError);
        return;
    case QAbstractSocket::SocketTimeoutError:
        finish(QNetworkReply::TimeoutError);
        return;
    default:
        finish(m_connected ? QNetworkReply::RemoteHostClosedError : QNetworkReply::UnknownNetworkError);
        return;
    }
}

void DirectHttpGet::finish(QNetworkReply::NetworkError error)
{
    m_error = error;
    abort();
    emit finished();
}
