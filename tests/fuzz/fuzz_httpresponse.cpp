// HTTP response reader on arbitrary bytes: it must not crash, hand on no more
// body than it was given, and come to the same end with the same body however
// the bytes are split into reads (the first input byte picks the read size).
#include "documents/httpresponseparser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Parsed
{
    HttpResponseParser::Result result;
    QByteArray body;
    int status;
};

Parsed parse(const char *data, qint64 size, qint64 readSize)
{
    Parsed out{HttpResponseParser::Result::NeedMore, {}, 0};
    bool headSeen = false;
    HttpResponseParser parser;
    parser.headRead = [&] {
        headSeen = true;
        return true;
    };
    parser.bodyRead = [&](const char *bytes, qint64 n) {
        if (!headSeen || n <= 0 || bytes < data || bytes + n > data + size)
            __builtin_trap(); // body bytes come after the head, from inside the read
        out.body.append(bytes, n);
        return true;
    };
    for (qint64 at = 0; at < size && out.result == HttpResponseParser::Result::NeedMore; at += readSize)
        out.result = parser.feed(data + at, std::min(readSize, size - at));
    if (out.result == HttpResponseParser::Result::NeedMore)
        out.result = parser.endOfInput();
    out.status = parser.status();
    return out;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const qint64 length = qint64(size) - 1;
    const Parsed whole = parse(bytes, length, length > 0 ? length : 1);
    const Parsed pieces = parse(bytes, length, 1 + data[0] % 17);
    if (whole.result == HttpResponseParser::Result::NeedMore || whole.body.size() > length)
        __builtin_trap();
    if (whole.result != pieces.result || whole.body != pieces.body)
        __builtin_trap(); // the split into reads must not matter
    if (whole.result == HttpResponseParser::Result::Complete && whole.status != pieces.status)
        __builtin_trap();
    return 0;
}
