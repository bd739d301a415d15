#pragma once

#include "documents/contentindex/filestate.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

class IndexDatabase;

// A phrase looked up in the content index. Letter case never counts; a
// phrase without Polish letters also finds them ("zolw" finds "Żółw"), one
// with them finds exactly those letters. The phrase is found anywhere in the
// text, inside words too ("mowa" finds "umowa"); white space counts as one
// blank, whatever breaks the lines. File names are searched too, so files
// whose text cannot be read (old .doc and .xls, damaged, locked, too large)
// are found by name.
namespace contentsearch {

struct Hit
{
    QString path; // relative to the download folder, '/'-separated
    qint64 size = 0;
    QDateTime modified;
    FileState state = FileState::Indexed;
    bool inText = false; // found in the text, not only in the name
    QString context;     // the line around the phrase; empty for a match by name
    int markStart = -1;  // the phrase within context
    int markLength = 0;
};

struct Result
{
    QString phrase;
    QList<Hit> hits; // newest first, those found in the text before those found by name
    int total = 0;   // files found, hits holding the first of them
    int unsearched = 0; // files of the index whose text could not be searched
};

// At most this many hits are listed.
inline constexpr int hitLimit = 100;

Result find(IndexDatabase &index, const QString &phrase, int limit = hitLimit);

// The line of `text` around [start, start + length), cut to about `width`
// characters with "…" where it was cut; markStart gets the phrase's place in it.
QString contextLine(const QString &text, qsizetype start, qsizetype length, int width, int &markStart);

}

Q_DECLARE_METATYPE(contentsearch::Result)
