/*
 * Folds Polish letters to plain Latin ones, so that a search typed without diacritics can match
 * text that has them. One letter table serves a yes/no check, a folding copy and a substring test
 * that compares character by character without a copy. The substring test gives up on text where
 * it meets a combining accent, which has to be folded first. No state is kept between calls.
 */
#include "data/polishletters.h"

namespace polishletters {
namespace {

// 0: not a Polish letter; otherwise the plain letter.
char16_t plain(char16_t c)
{
    switch (c) {
    case u'ą': return u'a';
    case u'ć': return u'c';
    case u'ę': return u'e';
    case u'ł': return u'l';
    case u'ń': return u'n';
    case u'ó': return u'o';
    case u'ś': return u's';
    case u'ź': case u'ż': return u'z';
    case u'Ą': return u'A';
    case u'Ć': return u'C';
    case u'Ę': return u'E';
    case u'Ł': return u'L';
    case u'Ń': return u'N';
    case u'Ó': return u'O';
    case u'Ś': return u'S';
    case u'Ź': case u'Ż': return u'Z';
    default: return 0;
    }
}

bool combining(char16_t c) { return c >= 0x0300 && c <= 0x036F; }

// Ó is U+00D3, the lowest code in the table, so the first comparison spares ASCII text the switch.
bool foldable(char16_t c) { return c >= 0x00D3 && (plain(c) || combining(c)); }

} // namespace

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
    // Folding never lengthens text, so its own size is room enough. "Zażółć" has "Za" copied as it
    // stands and ends as "Zazolc"; an e followed by U+0301 fills two places but leaves one, and
    // truncate() cuts the rest.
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
    // Tries each start that leaves room for m characters: with n = 5 and m = 3 these are 0 to 2,
    // and the tail check after the loop begins at 3.
    for (qsizetype i = 0; i + m <= n; ++i) {
        const char16_t c = text[i].unicode();
        // An accent may stand between two letters that become neighbours once folded, so a
        // mismatch here would prove nothing.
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
