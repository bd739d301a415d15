/*
 * Builds the filter texts for the documents list and applies them, with the user's text passing
 * through one escaping helper before it enters a pattern.
 */
#include "documents/documentfilter.h"

#include "data/dataset.h"

namespace documentfilter {

namespace {

QString literal(const QString &text)
{
    QString key = text.toLower();
    key.replace(u'\'', QStringLiteral("''"));
    return key;
}

// Shared by the builder and by ignoresPolishLetters, which knows such a filter by this prefix
// alone, so both stay in step when it changes.
QString foldedPrefix()
{
    return QStringLiteral("FOLD(nazwa) like '%");
}

}

QString byCategory(const QString &category)
{
    return QStringLiteral("LOWER(patch) like '%") + literal(category) + QStringLiteral("%'");
}

QString byPhrase(const QString &phrase)
{
    return QStringLiteral("LOWER(nazwa) like '%") + literal(phrase) + QStringLiteral("%'");
}

QString byPhraseIgnoringPolishLetters(const QString &phrase)
{
    return foldedPrefix() + literal(phrase) + QStringLiteral("%'");
}

bool ignoresPolishLetters(const QString &filterText)
{
    return filterText.startsWith(foldedPrefix());
}

void apply(Dataset &dataset, const QString &filterText)
{
    dataset.setFiltered(false);
    dataset.setFilterText(filterText);
    dataset.setFiltered(true);
}

}
