#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <utility>

// Reads one HTTP/1.x response as it arrives, in pieces of any size: the head
// (status line and header fields, interim 1xx answers skipped), then the body,
// framed by Content-Length, by the chunked transfer coding or by the end of the
// connection. Body bytes are handed on where they lie in the caller's buffer,
// never copied; the chunk framing between them is skipped.
class HttpResponseParser
{
public:
    enum class Result {
        NeedMore,  // everything fed so far is consumed; the response goes on
        Complete,  // the whole body arrived (bytes after it are ignored)
        Malformed, // not a response this parser can read
        Truncated, // the connection ended before the body did
        Refused,   // a sink returned false
    };

    // Called once the head is read, before any body byte; false stops the parse.
    std::function<bool()> headRead;
    // Receives each run of body bytes; false stops the parse.
    std::function<bool(const char *data, qint64 size)> bodyRead;

    Result feed(const char *data, qint64 size);
    // The connection ended: only a body delimited by the end of the connection is then complete.
    Result endOfInput();

    int status() const { return m_status; }
    // The value of a header field (case-insensitive name), repeated fields
    // joined by ", "; empty when absent.
    QByteArray header(QByteArrayView name) const;
    // -1 unless the head gave the body's length.
    qint64 contentLength() const { return m_chunked ? -1 : m_length; }

private:
    enum class Stage { Head, Sized, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailer, Done, Failed };

    Result takeHead(const char *&p, const char *end);
    bool parseHead();
    bool chooseFraming();
    Result takeSized(const char *&p, const char *end);
    Result takeChunkLine(const char *&p, const char *end);
    bool takeLine(const char *&p, const char *end, QByteArray &line);
    Result fail();

    Stage m_stage = Stage::Head;
    QByteArray m_head; // bytes of the head read so far
    QByteArray m_line; // a framing line of the chunked coding read so far
    QList<std::pair<QByteArray, QByteArray>> m_fields; // names lower-cased
    int m_status = 0;
    qint64 m_length = -1;
    qint64 m_remaining = 0; // of the body or of the current chunk
    bool m_chunked = false;
};
