/*
 * Folds Polish letters through a table built at compile time and drops combining accents.
 * foldInto() does the work for fold(), while foldedContains() compares letter by letter and gives
 * up when an accent would shift positions. Characters below 0x00D3 (Ó) skip the table, since no
 * Polish letter with a diacritic lies under it.
 */
#include "data/polishletters.h"

#include <array>
#include <string_view>

namespace polishletters {
namespace {

// The Polish letters lie between Ó and ż: a table over that range gives each
// one's plain letter, 0 for every other character.
constexpr char16_t firstPolish = u'Ó', lastPolish = u'ż';
constexpr auto plainLetters = [] {
    // The two strings pair up by position and must stay equally long: ó (0x00F3) goes to slot
    // 0x20, which then holds a plain o.
    constexpr std::u16string_view polish = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", plain = u"acelnoszzACELNOSZZ";
    std::array<char16_t, lastPolish - firstPolish + 1> table{};
    for (size_t i = 0; i < polish.size(); ++i)
        table[size_t(polish[i] - firstPolish)] = plain[i];
    return table;
}();

// 0: not a Polish letter; otherwise the plain letter.
char16_t plain(char16_t c)
{
    return c >= firstPolish && c <= lastPolish ? plainLetters[size_t(c - firstPolish)] : 0;
}

bool combining(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

bool foldable(char16_t c) { return c >= 0x00D3 && (plain(c) || combining(c)); }

} // namespace

// Finds single-character letters only: o followed by a combining acute gives false here, though
// foldInto() would change it.
bool contains(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x00D3 && plain(c.unicode()))
            return true;
    return false;
}

bool foldInto(QStringView text, QString &out)
{
    qsizetype i = 0;
    while (i < text.size() && !foldable(text[i].unicode()))
        ++i;
    if (i == text.size())
        return false;
    // A character is replaced by one other, kept or dropped, so the text's own length is enough
    // room; truncate() cuts what dropped accents leave over.
    out.resize(text.size());
    QChar *d = out.data();
    std::copy(text.begin(), text.begin() + i, d);
    qsizetype n = i;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x00D3) {
            d[n++] = QChar(c);
        } else if (const char16_t p = plain(c)) {
            d[n++] = QChar(p);
        } else if (!combining(c)) {
            d[n++] = QChar(c);
        }
    }
    out.truncate(n);
    return true;
}

std::optional<bool> foldedContains(QStringView text, QStringView folded)
{
    const qsizetype n = text.size(), m = folded.size();
    if (m == 0)
        return true;
    const char16_t first = folded[0].unicode();
    const auto plainOf = [](char16_t c) -> char16_t {
        if (c < 0x00D3)
            return c;
        const char16_t p = plain(c);
        return p ? p : c;
    };
    for (qsizetype i = 0; i + m <= n; ++i) {
        const char16_t c = text[i].unicode();
        // An accent here would vanish in fold(), so positions would no longer line up. One after a
        // match does not matter, which is why true may be returned without looking further.
        if (combining(c))
            return std::nullopt;
        if (plainOf(c) != first)
            continue;
        qsizetype j = 1;
        for (; j < m; ++j) {
            const char16_t d = text[i + j].unicode();
            if (combining(d))
                return std::nullopt;
            if (plainOf(d) != folded[j].unicode())
                break;
        }
        if (j == m)
            return true;
    }
    // Combining accents in the tail the loop did not reach would only shorten the text.
    for (qsizetype i = std::max<qsizetype>(0, n - m + 1); i < n; ++i)
        if (combining(text[i].unicode()))
            return std::nullopt;
    return false;
}

QString fold(QStringView text)
{
    QString out;
    if (!foldInto(text, out))
        return text.toString();
    return out;
}

}
