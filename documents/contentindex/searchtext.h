#pragma once

#include <QString>
#include <QStringView>

#include <utility>

// The forms in which the content search compares a text with a phrase: every
// letter in lower case, each run of white space (line and page breaks, tabs)
// as one blank and combining accents left out; the folded form also reads the
// Polish letters as plain ones ("Żółw" → "zolw"). Both forms of a text have
// the same length, so a place found in one is the same place in the other.
// The index keeps both: changing them means a new index layout.
namespace searchtext {

struct Forms
{
    QString lower;
    QString folded;
};

Forms of(QStringView text);

// The stretch of `text` whose forms are [at, at + length): its start and length in `text`.
std::pair<qsizetype, qsizetype> placeIn(QStringView text, qsizetype at, qsizetype length);

}
