/*
 * Parses an HTTP/1.x response that arrives in pieces cut at arbitrary points, passing the body on
 * without collecting it. feed() runs a state machine over m_stage: the head is gathered and
 * parsed, chooseFraming() decides how the body ends, and the body then goes to bodyRead as counted
 * bytes, as chunks or until the connection closes. headRead and bodyRead can stop the transfer by
 * returning false. When the connection ends the caller asks endOfInput() whether the response was
 * whole. Done and Failed are final, as no path leads out of them.
 */
#include "documents/httpresponseparser.h"

#include <algorithm>
#include <cstring>

namespace {

// Far beyond any real head or chunk line; a peer that sends more is not a web server.
constexpr qsizetype MaxHeadSize = 64 * 1024;
constexpr qsizetype MaxLineSize = 8 * 1024;

// An empty text is not a number here, and signs, spaces and non-ASCII digits are refused.
bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}

HttpResponseParser::Result HttpResponseParser::feed(const char *data, qint64 size)
{
    const char *p = data;
    const char *const end = data + size;
    // The take functions move p forward by reference. Their NeedMore means "carry on with the
    // current stage" inside this loop; it reaches the caller just when the input is used up.
    for (;;) {
        Result result = Result::NeedMore;
        switch (m_stage) {
        case Stage::Head:
            if (p == end)
                return Result::NeedMore;
            result = takeHead(p, end);
            break;
        case Stage::Sized:
        case Stage::ChunkData:
            if (p == end)
                return Result::NeedMore;
            result = takeSized(p, end);
            break;
        case Stage::UntilClose:
            // Without a known length, all remaining input is body, and this stage is left through
            // endOfInput() or a refusal.
            if (p < end && !bodyRead(p, end - p)) {
                m_stage = Stage::Failed;
                return Result::Refused;
            }
            return Result::NeedMore;
        case Stage::ChunkSize:
        case Stage::ChunkEnd:
        case Stage::Trailer:
            if (p == end)
                return Result::NeedMore;
            result = takeChunkLine(p, end);
            break;
        case Stage::Done:
            // Bytes after the end of the body are not looked at.
            return Result::Complete;
        case Stage::Failed:
            // Also the answer to any call after a refusal, since that sets the same stage; Refused
            // itself is returned once.
            return Result::Malformed;
        }
        if (result != Result::NeedMore)
            return result;
    }
}

// Closing the connection is a proper end just for a body that runs until close. In the stages left
// to the default it cuts the response short.
HttpResponseParser::Result HttpResponseParser::endOfInput()
{
    switch (m_stage) {
    case Stage::UntilClose:
        m_stage = Stage::Done;
        return Result::Complete;
    case Stage::Done:
        return Result::Complete;
    case Stage::Failed:
        return Result::Malformed;
    default:
        return Result::Truncated;
    }
}

// Repeated fields are joined in order with ", ", so two lengths of 5 read "5, 5". Field names were
// stored in lower case, hence the lowered name here. A missing field gives an empty value.
QByteArray HttpResponseParser::header(QByteArrayView name) const
{
    const QByteArray wanted = name.toByteArray().toLower();
    QByteArray value;
    for (const auto &[field, text] : m_fields) {
        if (field != wanted)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += text;
    }
    return value;
}

HttpResponseParser::Result HttpResponseParser::takeHead(const char *&p, const char *end)
{
    // Only the head is copied; the bytes after it are left where they are.
    const qsizetype before = m_head.size();
    // The search below starts a few bytes before the new data, because the blank line may be split
    // between two calls: with "\r\n\r" already held, the final "\n" completes it. A bare "\n\n" is
    // accepted too, and the earlier of the two ends wins.
    const qsizetype take = std::min<qint64>(end - p, MaxHeadSize);
    m_head.append(p, take);
    qsizetype stop = -1;
    if (const qsizetype at = m_head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3)); at >= 0)
        stop = at + 4;
    if (const qsizetype at = m_head.indexOf("\n\n", std::max<qsizetype>(0, before - 1)); at >= 0 && (stop < 0 || at + 2 < stop))
        stop = at + 2;
    if (stop < 0) {
        if (m_head.size() >= MaxHeadSize)
            return fail();
        p += take;
        return Result::NeedMore;
    }
    if (stop > MaxHeadSize) // the same limit however the head was split into reads
        return fail();
    // Moves past just this call's share of the head. If 100 bytes were held before and the head
    // ends at 120, 20 are consumed and the body starts right after them.
    p += stop - before;
    m_head.truncate(stop);
    if (!parseHead())
        return fail();
    m_head = QByteArray();
    // An interim answer ("100 Continue") precedes the real one; 101 would
    // switch protocols and is answered as the final status it is.
    if (m_status >= 100 && m_status < 200 && m_status != 101) {
        // The interim fields must not mix with those of the real answer. The stage is still Head,
        // so the loop in feed() reads the next head from the bytes that follow.
        m_fields.clear();
        m_status = 0;
        return Result::NeedMore;
    }
    if (!chooseFraming())
        return fail();
    // Called after the framing is settled and before any body byte is delivered. An unset callback
    // counts as consent.
    if (headRead && !headRead()) {
        m_stage = Stage::Failed;
        return Result::Refused;
    }
    // A status without a body or a length of 0 is complete already, with no call to bodyRead.
    return m_stage == Stage::Done ? Result::Complete : Result::NeedMore;
}

bool HttpResponseParser::parseHead()
{
    QList<QByteArray> lines = m_head.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // In "HTTP/1.1 200 OK" the space is at index 8 and the code at 9 to 11, so 12 characters are
    // the minimum. If more follow, index 12 must be a space, which rules out a four-digit code.
    const QByteArray &statusLine = lines.value(0);
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' '
        || !isDigits(QByteArrayView(statusLine).sliced(9, 3)) || (statusLine.size() > 12 && statusLine[12] != ' '))
        return false;
    m_status = statusLine.mid(9, 3).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty())
            continue;
        // Joined to the previous field's value with one space. As the first line after the status
        // line it has nothing to continue and the head is rejected.
        if (line[0] == ' ' || line[0] == '\t') { // an old-style folded continuation
            if (m_fields.isEmpty())
                return false;
            m_fields.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Rejects a line without a colon and one with an empty name.
        if (colon <= 0)
            return false;
        m_fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

bool HttpResponseParser::chooseFraming()
{
    // These statuses have no body, whatever the length fields say, so this test comes first.
    if (m_status == 204 || m_status == 304) {
        m_stage = Stage::Done;
        return true;
    }
    // A transfer coding overrides any length; the caller decides whether
    // codings other than chunked are acceptable.
    if (const QByteArray codings = header("transfer-encoding"); !codings.isEmpty()) {
        // The last coding decides the framing: "gzip, chunked" is read as chunks, while "gzip"
        // alone runs until the connection closes.
        m_chunked = codings.split(',').constLast().trimmed().toLower() == "chunked";
        m_stage = m_chunked ? Stage::ChunkSize : Stage::UntilClose;
        return true;
    }
    if (const QByteArray length = header("content-length"); !length.isEmpty()) {
        // Repeated fields must agree, or the body's end is anyone's guess.
        const QList<QByteArray> values = length.split(',');
        for (const QByteArray &value : values)
            if (!isDigits(value.trimmed()) || value.trimmed() != values.first().trimmed() || value.trimmed().size() > 18)
                return false;
        // Eighteen digits at most passed the check above, so the value fits in a qint64.
        m_length = m_remaining = values.first().trimmed().toLongLong();
        m_stage = m_length == 0 ? Stage::Done : Stage::Sized;
        return true;
    }
    m_stage = Stage::UntilClose;
    return true;
}

// Delivers what is at hand, up to the bytes still owed. Both stages using it are entered with a
// count above zero, and feed() has checked that there is input, so bodyRead gets at least one
// byte.
HttpResponseParser::Result HttpResponseParser::takeSized(const char *&p, const char *end)
{
    const qint64 n = std::min<qint64>(end - p, m_remaining);
    if (!bodyRead(p, n)) {
        m_stage = Stage::Failed;
        return Result::Refused;
    }
    p += n;
    m_remaining -= n;
    if (m_remaining > 0)
        return Result::NeedMore;
    // A finished chunk is not the end of the body: its closing line break comes next, then another
    // size line.
    if (m_stage == Stage::ChunkData) {
        m_stage = Stage::ChunkEnd;
        return Result::NeedMore;
    }
    m_stage = Stage::Done;
    return Result::Complete;
}

// Handles the lines around chunk data: the size, the empty line after the data, and the trailer
// fields after the last chunk.
HttpResponseParser::Result HttpResponseParser::takeChunkLine(const char *&p, const char *end)
{
    QByteArray line;
    if (!takeLine(p, end, line))
        return m_stage == Stage::Failed ? Result::Malformed : Result::NeedMore;
    switch (m_stage) {
    case Stage::ChunkSize: {
        // The size in hexadecimal, then perhaps ";name=value" extensions.
        const qsizetype extensions = line.indexOf(';');
        // "1a;x=1" gives the digits "1a", so 26 bytes follow. Fifteen hexadecimal digits are 60
        // bits and cannot overflow a qint64.
        const QByteArray digits = (extensions < 0 ? line : line.left(extensions)).trimmed();
        if (digits.isEmpty() || digits.size() > 15)
            return fail();
        bool ok = false;
        const qint64 size = digits.toLongLong(&ok, 16);
        // toLongLong() accepts a sign, which a chunk size may not have, so signs are ruled out
        // separately.
        if (!ok || size < 0 || digits.startsWith('+') || digits.startsWith('-'))
            return fail();
        m_remaining = size;
        // Size 0 marks the last chunk; what follows is the trailer, not data.
        m_stage = size == 0 ? Stage::Trailer : Stage::ChunkData;
        return Result::NeedMore;
    }
    case Stage::ChunkEnd:
        if (!line.isEmpty())
            return fail();
        m_stage = Stage::ChunkSize;
        return Result::NeedMore;
    default: // trailer fields are not needed; an empty line ends them and the body
        if (!line.isEmpty())
            return Result::NeedMore;
        m_stage = Stage::Done;
        return Result::Complete;
    }
}

// Returns true once a whole line is there, without its line ending. An unfinished line is kept in
// m_line for the next call. False therefore means either "more input needed" or, with the stage
// set to Failed, a line that is too long.
bool HttpResponseParser::takeLine(const char *&p, const char *end, QByteArray &line)
{
    const auto *newline = static_cast<const char *>(std::memchr(p, '\n', end - p));
    const char *stop = newline ? newline : end;
    // Checked before appending, so m_line does not grow past the limit even if the newline never
    // comes.
    if (m_line.size() + (stop - p) > MaxLineSize) {
        m_stage = Stage::Failed;
        return false;
    }
    m_line.append(p, stop - p);
    if (!newline) {
        p = end;
        return false;
    }
    p = newline + 1;
    // Hands the line over and leaves m_line empty for the next one.
    line = std::exchange(m_line, QByteArray());
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

// Sets the final stage along with the result, so that later calls to feed() and endOfInput()
// answer Malformed as well.
HttpResponseParser::Result HttpResponseParser::fail()
{
    m_stage = Stage::Failed;
    return Result::Malformed;
}
