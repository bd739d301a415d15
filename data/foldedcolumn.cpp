#include "data/foldedcolumn.h"

#include "data/dataerror.h"
#include "data/filterexpression.h"
#include "data/polishletters.h"
#include "data/rowstore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string.h>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

QString mapText(const QString &text, FoldedColumn::Mapping mapping)
{
    switch (mapping) {
    case FoldedColumn::Mapping::Upper:
        return text.toUpper();
    case FoldedColumn::Mapping::Folded:
        return polishletters::fold(text.toLower());
    case FoldedColumn::Mapping::Lower:
        break;
    }
    return text.toLower();
}

// The UTF-8 of QString::toLower()/toUpper() (or fold(toLower())) of each code
// point below U+0800 (every letter of the Latin, Greek and Cyrillic alphabets).
// The mapping of a string is the mapping of its code points, one after another.
struct CaseTable
{
    struct Entry
    {
        quint8 size;
        char bytes[7];
    };
    Entry entries[0x800];

    explicit CaseTable(FoldedColumn::Mapping mapping)
    {
        for (char16_t cp = 0; cp < 0x800; ++cp) {
            const QByteArray mapped = mapText(QString{QChar(cp)}, mapping).toUtf8();
            Entry &e = entries[cp];
            e.size = quint8(std::min<qsizetype>(mapped.size(), 7));
            std::memset(e.bytes, 0, sizeof e.bytes);
            std::memcpy(e.bytes, mapped.constData(), e.size);
        }
    }
};

const CaseTable &caseTable(FoldedColumn::Mapping mapping)
{
    static const CaseTable lower(FoldedColumn::Mapping::Lower), upper(FoldedColumn::Mapping::Upper),
        folded(FoldedColumn::Mapping::Folded);
    switch (mapping) {
    case FoldedColumn::Mapping::Upper:
        return upper;
    case FoldedColumn::Mapping::Folded:
        return folded;
    case FoldedColumn::Mapping::Lower:
        break;
    }
    return lower;
}

// Maps `size` bytes of UTF-8 into `out` through the table; false (and nothing
// kept) when a character needs more than the table (three- and four-byte
// characters, malformed bytes).
bool mapFast(const char *text, size_t size, GrowBuffer &out, const CaseTable &table)
{
    const size_t base = out.size();
    // Two input bytes become at most six; eight spare bytes let the copy be fixed-size.
    char *o = out.extend(size * 3 + 8);
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + size;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = table.entries[b].bytes[0];
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
            const auto &e = table.entries[((b & 0x1F) << 6) | (p[1] & 0x3F)];
            std::memcpy(o, e.bytes, 8);
            o += e.size;
            p += 2;
        } else {
            out.shrink(base);
            return false;
        }
    }
    out.shrink(size_t(o - out.data()));
    return true;
}

// For the two UTF-8 bytes lead (0xC3..0xCD), next: the plain letter of a
// lower-case Polish letter, 1 for a combining accent (U+0300..U+036F), which
// folding drops, 0 for anything else.
struct FoldPairs
{
    static constexpr unsigned firstLead = 0xC3, leads = 0xCD - 0xC3 + 1;
    char plain[leads][64] = {};

    FoldPairs()
    {
        const auto set = [this](unsigned lead, unsigned next, char c) { plain[lead - firstLead][next & 0x3F] = c; };
        set(0xC3, 0xB3, 'o');
        set(0xC4, 0x85, 'a');
        set(0xC4, 0x87, 'c');
        set(0xC4, 0x99, 'e');
        set(0xC5, 0x82, 'l');
        set(0xC5, 0x84, 'n');
        set(0xC5, 0x9B, 's');
        set(0xC5, 0xBA, 'z');
        set(0xC5, 0xBC, 'z');
        for (unsigned next = 0x80; next <= 0xBF; ++next)
            set(0xCC, next, 1);
        for (unsigned next = 0x80; next <= 0xAF; ++next)
            set(0xCD, next, 1);
    }
    char of(unsigned char lead, unsigned char next) const
    {
        const unsigned row = unsigned(lead) - firstLead;
        return row < leads && (next & 0xC0) == 0x80 ? plain[row][next & 0x3F] : 0;
    }
};

const FoldPairs &foldPairs()
{
    static const FoldPairs pairs;
    return pairs;
}

// Where the folded reading of the text at p starts with the ASCII `literal`
// ends (the byte after it), or nullptr: Polish letters read as their plain
// letter, combining accents as nothing, other non-ASCII bytes match no ASCII.
const unsigned char *foldedMatchEnd(const unsigned char *p, const unsigned char *end, const char *literal,
                                    size_t length, const FoldPairs &pairs)
{
    size_t k = 0;
    while (k < length) {
        if (p >= end)
            return nullptr;
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b != static_cast<unsigned char>(literal[k]))
                return nullptr;
            ++k;
            ++p;
            continue;
        }
        const char plain = p + 1 < end ? pairs.of(b, p[1]) : 0;
        if (plain == 0 || (plain != 1 && plain != literal[k]))
            return nullptr;
        if (plain != 1)
            ++k;
        p += 2;
    }
    return p;
}

// The row holding byte `pos`, searching forward from `row` (hits come in order,
// usually a few rows apart): gallops, then halves.
int rowAt(const quint32 *starts, int rows, int row, quint32 pos)
{
    int step = 1, low = row;
    while (low + step <= rows && starts[low + step] <= pos) {
        low += step;
        step *= 2;
    }
    const int high = std::min(rows, low + step);
    return int(std::upper_bound(starts + low + 1, starts + high + 1, pos) - starts) - 1;
}

// Where a match of a plain phrase may start in a lower-cased copy: the phrase's
// first letter as typed or as a Polish letter (lead byte, one of two second
// bytes), followed by a byte that may begin its second letter: as typed, a Polish
// letter's lead byte, or a combining accent's (0xCC, 0xCD). A one-letter phrase:
// any byte. Places found are compared in full by foldedMatchEnd().
struct CandidateScan
{
    char firstPlain, firstLead, firstSecond0, firstSecond1, secondPlain, secondLead;
    bool single;

    bool at(const unsigned char *p) const
    {
        return char(p[0]) == firstPlain || (firstLead && char(p[0]) == firstLead);
    }

    size_t rest(const unsigned char *text, size_t i, size_t total) const
    {
        for (; i < total; ++i)
            if (at(text + i))
                return i;
        return total;
    }

    size_t next(const unsigned char *text, size_t from, size_t total) const;
};

#if defined(__x86_64__)
// The vector operations the scan needs, sixteen bytes at a time (SSE2, which
// every x86-64 has) or thirty-two (AVX2, where the processor has it).
struct Sse2Bytes
{
    using V = __m128i;
    static constexpr size_t width = 16;
    static V all(char c) { return _mm_set1_epi8(c); }
    static V load(const unsigned char *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); }
    static V eq(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V both(V a, V b) { return _mm_and_si128(a, b); }
    static V either(V a, V b) { return _mm_or_si128(a, b); }
    static V lastOnly() { return _mm_slli_si128(_mm_set1_epi8(-1), 15); }
    static V oneOn(V a) { return _mm_srli_si128(a, 1); }
    static unsigned mask(V a) { return unsigned(_mm_movemask_epi8(a)); }
};

#define BIURO_AVX2 __attribute__((target("avx2")))
struct Avx2Bytes
{
    using V = __m256i;
    static constexpr size_t width = 32;
    BIURO_AVX2 static V all(char c) { return _mm256_set1_epi8(c); }
    BIURO_AVX2 static V load(const unsigned char *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    BIURO_AVX2 static V eq(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    BIURO_AVX2 static V both(V a, V b) { return _mm256_and_si256(a, b); }
    BIURO_AVX2 static V either(V a, V b) { return _mm256_or_si256(a, b); }
    BIURO_AVX2 static V lastOnly()
    {
        return _mm256_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0);
    }
    // One place on across the two halves.
    BIURO_AVX2 static V oneOn(V a) { return _mm256_alignr_epi8(_mm256_permute2x128_si256(a, a, 0x81), a, 1); }
    BIURO_AVX2 static unsigned mask(V a) { return unsigned(_mm256_movemask_epi8(a)); }
};

// CandidateScan::next() a vector of bytes at a time. Always inlined, so that
// each caller compiles it for its own instruction set: the AVX2 instance
// exists only inside scanAvx2(), and the compiler's warning about passing AVX
// vectors without AVX concerns a call that is never made.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename B>
__attribute__((always_inline)) inline size_t scanBytes(const CandidateScan &s, const unsigned char *text, size_t i,
                                                       size_t total)
{
    using V = typename B::V;
    const V fp = B::all(s.firstPlain), fl = B::all(s.firstLead), s0 = B::all(s.firstSecond0),
            s1 = B::all(s.firstSecond1), sp = B::all(s.secondPlain), sl = B::all(s.secondLead),
            am = B::all(char(0xFE)), ac = B::all(char(0xCC)), ones = B::all(-1), last = B::lastOnly();
    for (; i + B::width + 1 <= total; i += B::width) {
        const V b0 = B::load(text + i);
        const V b1 = B::load(text + i + 1);
        const V second1 =
            s.single ? ones : B::either(B::either(B::eq(b1, sp), B::eq(b1, sl)), B::eq(B::both(b1, am), ac));
        V found = B::both(B::eq(b0, fp), second1);
        if (s.firstLead) {
            const V polish = B::either(B::eq(b1, s0), B::eq(b1, s1));
            // Two bytes on: the same test one place later; the last place is left
            // to the full comparison.
            const V second2 = B::either(B::oneOn(second1), last);
            found = B::either(found, B::both(B::both(B::eq(b0, fl), polish), second2));
        }
        if (const unsigned mask = B::mask(found))
            return i + size_t(__builtin_ctz(mask));
    }
    return s.rest(text, i, total);
}
#pragma GCC diagnostic pop

size_t scanSse2(const CandidateScan &s, const unsigned char *text, size_t i, size_t total)
{
    return scanBytes<Sse2Bytes>(s, text, i, total);
}

BIURO_AVX2 size_t scanAvx2(const CandidateScan &s, const unsigned char *text, size_t i, size_t total)
{
    return scanBytes<Avx2Bytes>(s, text, i, total);
}
#undef BIURO_AVX2
#endif

size_t CandidateScan::next(const unsigned char *text, size_t from, size_t total) const
{
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? scanAvx2(*this, text, from, total) : scanSse2(*this, text, from, total);
#else
    return rest(text, from, total);
#endif
}

// Where `needle` first occurs in `text`. Under SSE2 its first and last bytes are
// compared at sixteen places at once and only places where both agree are
// compared in full: a column of short texts with many hits calls this once per
// hit, where memmem's set-up each time costs more than the search.
const char *findBytes(const char *text, size_t size, const char *needle, size_t length)
{
    if (length > size)
        return nullptr;
    if (length == 1)
        return static_cast<const char *>(std::memchr(text, needle[0], size));
#if defined(__SSE2__)
    const size_t places = size - length + 1;
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[length - 1]);
    size_t i = 0;
    for (; i + 16 <= places; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i + length - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const unsigned bit = unsigned(__builtin_ctz(mask));
            if (std::memcmp(text + i + bit + 1, needle + 1, length - 2) == 0)
                return text + i + bit;
            mask &= mask - 1;
        }
    }
    for (; i < places; ++i)
        if (text[i] == needle[0] && std::memcmp(text + i + 1, needle + 1, length - 1) == 0)
            return text + i;
    return nullptr;
#else
    return static_cast<const char *>(memmem(text, size, needle, length));
#endif
}

} // namespace

FoldedColumn::Mapping FoldedColumn::mappingOf(FilterExpression::Kind kind)
{
    switch (kind) {
    case FilterExpression::Kind::UpperLike:
        return Mapping::Upper;
    case FilterExpression::Kind::FoldedLike:
        return Mapping::Folded;
    case FilterExpression::Kind::Equals:
    case FilterExpression::Kind::LowerLike:
        break;
    }
    return Mapping::Lower;
}

void FoldedColumn::release()
{
    m_text.release();
    m_starts.release();
    m_null.clear();
    m_null.shrink_to_fit();
    m_rows = 0;
    m_column = -1;
}

bool FoldedColumn::isCurrent(const RowStore &store, int column, Mapping mapping) const
{
    return m_column == column && m_mapping == mapping && m_generation == store.generation(column);
}

void FoldedColumn::appendMapped(const QString &text)
{
    const QByteArray mapped = mapText(text, m_mapping).toUtf8();
    m_text.append(mapped.constData(), size_t(mapped.size()));
}

void FoldedColumn::build(const RowStore &store, int column, Mapping mapping, bool plainText, const TextOf &textOf)
{
    release();
    m_column = column;
    m_mapping = mapping;
    m_generation = store.generation(column);
    m_rows = store.rowCount();
    m_null.assign(size_t(m_rows), false);
    const CaseTable &table = caseTable(mapping);
    m_starts.reserve(sizeof(quint32) * (size_t(m_rows) + 1));
    quint32 *starts = reinterpret_cast<quint32 *>(m_starts.extend(sizeof(quint32) * (size_t(m_rows) + 1)));
    starts[0] = 0;
    for (int r = 0; r < m_rows; ++r) {
        const RowStore::Type type = store.type(r, column);
        if (type == RowStore::Type::Null) {
            m_null[size_t(r)] = true;
        } else if (plainText && type == RowStore::Type::Text) {
            const QByteArrayView b = store.bytes(r, column);
            if (!mapFast(b.data(), size_t(b.size()), m_text, table))
                appendMapped(QString::fromUtf8(b));
        } else {
            appendMapped(textOf(r));
        }
        if (m_text.size() > std::numeric_limits<quint32>::max())
            throw DataError(QStringLiteral("Kolumna jest za duża, by ją filtrować w pamięci."));
        starts[r + 1] = quint32(m_text.size());
    }
}

void FoldedColumn::buildFoldedFrom(const FoldedColumn &lower)
{
    release();
    m_column = lower.m_column;
    m_mapping = Mapping::Folded;
    m_generation = lower.m_generation;
    m_rows = lower.m_rows;
    m_null = lower.m_null;
    const quint32 *in = lower.m_starts.as<quint32>();
    quint32 *starts = reinterpret_cast<quint32 *>(m_starts.extend(sizeof(quint32) * (size_t(m_rows) + 1)));
    // Folding never lengthens the text; spare bytes let whole blocks be copied.
    const size_t total = lower.m_text.size();
    char *const out = m_text.extend(total + 16);
    char *o = out;
    const auto *text = reinterpret_cast<const unsigned char *>(lower.m_text.data());
    const FoldPairs &pairs = foldPairs();
    starts[0] = 0;
    for (int r = 0; r < m_rows; ++r) {
        const unsigned char *p = text + in[r];
        const unsigned char *end = text + in[r + 1];
        while (p < end) {
            // ASCII copied a block at a time up to the first other byte.
#if defined(__SSE2__)
            if (end - p >= 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o), block);
                const unsigned high = unsigned(_mm_movemask_epi8(block));
                if (!high) {
                    p += 16;
                    o += 16;
                    continue;
                }
                const unsigned ascii = unsigned(__builtin_ctz(high));
                p += ascii;
                o += ascii;
            }
#else
            if (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                std::memcpy(o, &word, 8);
                const quint64 high = word & 0x8080808080808080ULL;
                if (!high) {
                    p += 8;
                    o += 8;
                    continue;
                }
                const int ascii = __builtin_ctzll(high) >> 3;
                p += ascii;
                o += ascii;
            }
#endif
            const unsigned char b = *p;
            if (b >= 0x80 && p + 1 < end) {
                if (const char plain = pairs.of(b, p[1])) {
                    if (plain != 1)
                        *o++ = plain;
                    p += 2;
                    continue;
                }
            }
            *o++ = char(b);
            ++p;
        }
        starts[r + 1] = quint32(o - out);
    }
    m_text.shrink(size_t(o - out));
}

bool FoldedColumn::matchFolded(const FilterExpression &filter, std::vector<char> &hits) const
{
    if (m_mapping != Mapping::Lower || filter.shape() != FilterExpression::Shape::Contains)
        return false;
    const QByteArray literal = filter.literal().toUtf8();
    const size_t length = size_t(literal.size());
    if (length == 0)
        return false;
    for (char c : literal)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    const FoldPairs &pairs = foldPairs();
    // A match starts at the first letter as typed or at a Polish letter that
    // folds to it (each has one lead byte: ó 0xC3; ą ć ę 0xC4; ł ń ś ź ż 0xC5, and
    // at most two second bytes: ź ż).
    struct Letter
    {
        char plain, lead = 0, second[2] = {0, 0};
    };
    const auto letterOf = [&pairs](char plain) {
        Letter l{plain};
        for (unsigned lead = FoldPairs::firstLead; lead <= 0xC5; ++lead)
            for (unsigned next = 0x80; next <= 0xBF; ++next)
                if (pairs.of(static_cast<unsigned char>(lead), static_cast<unsigned char>(next)) == plain) {
                    l.second[l.lead ? 1 : 0] = char(next);
                    l.lead = char(lead);
                }
        if (!l.second[1])
            l.second[1] = l.second[0];
        return l;
    };
    const Letter first = letterOf(literal[0]);
    const Letter second = letterOf(length > 1 ? literal[1] : literal[0]);
    const char lead = first.lead;
    const quint32 *starts = m_starts.as<quint32>();
    const auto *text = reinterpret_cast<const unsigned char *>(m_text.data());
    const size_t total = m_text.size();
    const CandidateScan scan{first.plain, lead, first.second[0], first.second[1], second.plain, second.lead,
                             length == 1};
    const auto nextCandidate = [&](size_t from) { return scan.next(text, from, total); };
    int row = 0;
    for (size_t pos = nextCandidate(0); pos < total;) {
        const unsigned char *e = foldedMatchEnd(text + pos, text + total, literal.constData(), length, pairs);
        if (e) {
            row = rowAt(starts, m_rows, row, quint32(pos));
            if (size_t(e - text) <= starts[row + 1]) {
                hits[size_t(row)] = 1;
                pos = nextCandidate(starts[row + 1]); // one hit per row is enough
                continue;
            }
            // ran into the next row's text
        }
        pos = nextCandidate(pos + 1);
    }
    return true;
}

QByteArrayView FoldedColumn::cell(int row) const
{
    const quint32 *starts = m_starts.as<quint32>();
    return QByteArrayView(m_text.data() + starts[row], qsizetype(starts[row + 1] - starts[row]));
}

void FoldedColumn::match(const FilterExpression &filter, std::vector<char> &hits) const
{
    const QByteArray literal = filter.literal().toUtf8();
    const size_t size = size_t(literal.size());
    switch (filter.shape()) {
    case FilterExpression::Shape::Contains: {
        if (size == 0)
            break; // every value contains the empty text: the per-row loop below
        const quint32 *starts = m_starts.as<quint32>();
        const char *text = m_text.data();
        const size_t total = m_text.size();
        size_t at = 0;
        int row = 0;
        while (at < total) {
            const void *found = findBytes(text + at, total - at, literal.constData(), size);
            if (!found)
                break;
            const size_t pos = size_t(static_cast<const char *>(found) - text);
            row = rowAt(starts, m_rows, row, quint32(pos));
            if (pos + size <= starts[row + 1]) {
                hits[size_t(row)] = 1;
                at = starts[row + 1];
            } else {
                at = pos + 1; // ran into the next row's text
            }
        }
        return;
    }
    case FilterExpression::Shape::Prefix:
    case FilterExpression::Shape::Exact:
    case FilterExpression::Shape::General:
        break;
    }
    const QByteArrayView lit(literal);
    for (int r = 0; r < m_rows; ++r) {
        if (m_null[size_t(r)])
            continue;
        const QByteArrayView c = cell(r);
        bool ok = false;
        switch (filter.shape()) {
        case FilterExpression::Shape::Contains:
            ok = true;
            break;
        case FilterExpression::Shape::Prefix:
            ok = c.startsWith(lit);
            break;
        case FilterExpression::Shape::Exact:
            ok = c == lit;
            break;
        case FilterExpression::Shape::General:
            ok = likeMatch(QString::fromUtf8(c), filter.pattern());
            break;
        }
        if (ok)
            hits[size_t(r)] = 1;
    }
}
