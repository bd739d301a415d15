// Filter expressions on arbitrary text. Three properties:
//  - parse() either succeeds or throws DataError, and a parsed filter evaluates;
//  - a category or phrase of any text, quoted as the documents list quotes it,
//    always parses back to exactly that text (quotes cannot end the literal);
//  - likeMatch agrees with a plain dynamic-programming matcher.
#include "data/dataerror.h"
#include "data/filterexpression.h"
#include "documents/documentfilter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Works on code points: '_' stands for one character, also outside the BMP.
bool referenceLike(QStringView textUtf16, QStringView patternUtf16)
{
    const QList<uint> text = textUtf16.toUcs4();
    const QList<uint> pattern = patternUtf16.toUcs4();
    // match[j]: pattern[0..i) matches text[0..j)
    std::vector<char> match(size_t(text.size()) + 1, 0), next(match.size());
    match[0] = 1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const uint p = pattern[i];
        std::fill(next.begin(), next.end(), 0);
        if (p == u'%') {
            char any = 0;
            for (size_t j = 0; j < match.size(); ++j) {
                any = any || match[j];
                next[j] = any;
            }
        } else {
            for (size_t j = 1; j < match.size(); ++j)
                next[j] = match[j - 1] && (p == u'_' || text[qsizetype(j) - 1] == p);
        }
        match.swap(next);
    }
    return match.back();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.size() > 400)
        return 0; // the reference matcher is quadratic
    const qsizetype cut = input.indexOf(u'\n');
    const QString first = cut < 0 ? input : input.left(cut);
    const QString second = cut < 0 ? QString() : input.mid(cut + 1);

    try {
        const FilterExpression f = FilterExpression::parse(first);
        f.matches(QVariant(second));
        f.matches(QVariant());
        f.matches(QVariant(qint64(second.size())));
    } catch (const DataError &) {
    }

    const FilterExpression category = FilterExpression::parse(documentfilter::byCategory(first));
    if (category.kind() != FilterExpression::Kind::LowerLike
        || category.column().compare(QLatin1String("patch"), Qt::CaseInsensitive) != 0
        || category.pattern() != u'%' + first.toLower() + u'%')
        __builtin_trap();
    const FilterExpression phrase = FilterExpression::parse(documentfilter::byPhrase(first));
    if (phrase.pattern() != u'%' + first.toLower() + u'%')
        __builtin_trap();

    if (likeMatch(second, first) != referenceLike(second, first))
        __builtin_trap();
    return 0;
}
