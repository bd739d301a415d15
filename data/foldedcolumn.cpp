#include "data/foldedcolumn.h"

#include "data/dataerror.h"
#include "data/filterexpression.h"
#include "data/polishletters.h"
#include "data/rowstore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string.h>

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

// The plain letter of a lower-case Polish letter's two UTF-8 bytes; 1 for a
// combining accent (U+0300..U+036F), which folding drops; 0 for anything else.
char foldedPair(unsigned char lead, unsigned char next)
{
    switch (lead) {
    case 0xC3:
        return next == 0xB3 ? 'o' : 0;
    case 0xC4:
        return next == 0x85 ? 'a' : next == 0x87 ? 'c' : next == 0x99 ? 'e' : 0;
    case 0xC5:
        switch (next) {
        case 0x82: return 'l';
        case 0x84: return 'n';
        case 0x9B: return 's';
        case 0xBA: case 0xBC: return 'z';
        default: return 0;
        }
    case 0xCC:
        return next >= 0x80 && next <= 0xBF ? 1 : 0;
    case 0xCD:
        return next >= 0x80 && next <= 0xAF ? 1 : 0;
    default:
        return 0;
    }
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
    // Folding never lengthens the text; eight spare bytes let whole words be copied.
    const size_t total = lower.m_text.size();
    char *const out = m_text.extend(total + 8);
    char *o = out;
    const auto *text = reinterpret_cast<const unsigned char *>(lower.m_text.data());
    starts[0] = 0;
    for (int r = 0; r < m_rows; ++r) {
        const unsigned char *p = text + in[r];
        const unsigned char *end = text + in[r + 1];
        while (p < end) {
            if (end - p >= 8) {
                // Eight bytes at a time up to the first non-ASCII one.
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
            const unsigned char b = *p;
            if (b >= 0x80 && p + 1 < end) {
                if (const char plain = foldedPair(b, p[1])) {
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
            const void *found = memmem(text + at, total - at, literal.constData(), size);
            if (!found)
                break;
            const size_t pos = size_t(static_cast<const char *>(found) - text);
            row = int(std::upper_bound(starts + row + 1, starts + m_rows + 1, quint32(pos)) - starts) - 1;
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
