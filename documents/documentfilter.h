#pragma once

#include <QString>

class Dataset;

// The two filters of the documents list. Both lower-case the user's text with
// full Unicode case mapping and double its quotes, so that the text is always a
// literal inside the pattern; '%' and '_' keep their pattern meaning.
namespace documentfilter {

// Rows whose folder path contains the category text.
QString byCategory(const QString &category);
// Rows whose file name contains the phrase.
QString byPhrase(const QString &phrase);
// The same, reading Polish letters as plain ones on both sides ("zolw" finds "Żółw").
QString byPhraseIgnoringPolishLetters(const QString &phrase);
// Whether a filter text is one made by byPhraseIgnoringPolishLetters.
bool ignoresPolishLetters(const QString &filterText);

// Replaces the dataset's filter: off, new text, on.
void apply(Dataset &dataset, const QString &filterText);

}
