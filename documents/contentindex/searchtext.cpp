#include "documents/contentindex/searchtext.h"

#include "data/polishletters.h"

namespace searchtext {

namespace {

bool combining(char16_t c)
{
    return c >= 0x0300 && c <= 0x036F;
}

// Gives each character of the lower-case form with the place in `text` it came
// from, until `take` returns false.
template <typename Take>
void walk(QStringView text, Take take)
{
    bool blank = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            const bool space = c == u' ' || (c >= u'\t' && c <= u'\r');
            if (space && blank)
                continue;
            blank = space;
            if (!take(space ? u' ' : (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c), i))
                return;
        } else if (QChar::isSpace(c)) {
            if (blank)
                continue;
            blank = true;
            if (!take(u' ', i))
                return;
        } else if (!combining(c)) {
            blank = false;
            if (!take(char16_t(QChar::toLower(char32_t(c))), i))
                return;
        }
    }
}

}

Forms of(QStringView text)
{
    Forms forms;
    forms.lower.resize(text.size());
    QChar *out = forms.lower.data();
    qsizetype n = 0;
    walk(text, [&](char16_t c, qsizetype) {
        out[n++] = QChar(c);
        return true;
    });
    forms.lower.truncate(n);
    // No combining accents are left, so folding keeps every character in its place.
    if (!polishletters::foldInto(forms.lower, forms.folded))
        forms.folded = forms.lower;
    return forms;
}

std::pair<qsizetype, qsizetype> placeIn(QStringView text, qsizetype at, qsizetype length)
{
    qsizetype n = 0, start = -1, last = -1;
    walk(text, [&](char16_t, qsizetype source) {
        if (n == at)
            start = source;
        if (n == at + length - 1)
            last = source;
        ++n;
        return last < 0;
    });
    if (start < 0 || last < 0)
        return {-1, 0};
    // Accents that follow the last letter belong to it.
    qsizetype end = last + 1;
    while (end < text.size() && combining(text[end].unicode()))
        ++end;
    return {start, end - start};
}

}
