#include "documents/contentindex/contentsearch.h"

#include "documents/contentindex/indexdatabase.h"
#include "data/polishletters.h"
#include "documents/contentindex/searchtext.h"

#include <QSet>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace contentsearch {

namespace {

using Statement = IndexDatabase::Statement;

// Returns a copy that stays valid after the statement moves on. The length comes from SQLite, so a
// zero character inside the text does not cut it short.
QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// The phrase's every three letters, each a term that a text must hold:
// the index finds the texts that hold them all, a superset of those that
// hold the phrase. Empty for a phrase too short for the index.
QString trigramQuery(const QString &folded)
{
    const QList<uint> letters = folded.toUcs4();
    QStringList terms;
    for (qsizetype i = 0; i + 3 <= letters.size(); ++i) {
        QString term = QString::fromUcs4(reinterpret_cast<const char32_t *>(letters.constData() + i), 3);
        term.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        term = QLatin1Char('"') + term + QLatin1Char('"');
        if (!terms.contains(term))
            terms << term;
    }
    return terms.join(QLatin1Char(' '));
}

// The ids of the texts whose form (folded for a phrase without Polish
// letters, lower case for one with them) holds `wanted`.
QSet<qint64> textsHolding(sqlite3 *db, const QString &folded, const QByteArray &wanted, bool plain)
{
    QSet<qint64> found;
    const auto holds = [&](sqlite3_stmt *statement, int column) {
        const void *text = sqlite3_column_text(statement, column);
        return text && memmem(text, size_t(sqlite3_column_bytes(statement, column)), wanted.constData(),
                              size_t(wanted.size()));
    };
    const QString query = trigramQuery(folded);
    if (query.isEmpty()) {
        // One or two letters: every text is read.
        Statement all(db, plain ? "SELECT id, tekst FROM bezogonkow" : "SELECT id, tekst FROM malymi");
        while (IndexDatabase::step(db, all.get()))
            if (holds(all.get(), 1))
                found.insert(sqlite3_column_int64(all.get(), 0));
        return found;
    }
    Statement candidates(db, "SELECT rowid FROM szukane WHERE szukane MATCH ?");
    Statement textOf(db, plain ? "SELECT tekst FROM bezogonkow WHERE id = ?" : "SELECT tekst FROM malymi WHERE id = ?");
    const QByteArray utf8 = query.toUtf8();
    sqlite3_bind_text(candidates.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    while (IndexDatabase::step(db, candidates.get())) {
        const qint64 id = sqlite3_column_int64(candidates.get(), 0);
        sqlite3_reset(textOf.get());
        sqlite3_bind_int64(textOf.get(), 1, id);
        if (IndexDatabase::step(db, textOf.get()) && holds(textOf.get(), 0))
            found.insert(id);
    }
    return found;
}

// Characters of the line shown around the phrase.
constexpr int contextWidth = 90;

// Marks the phrase in the line of the hit's text where it first stands;
// `textOf` gives the text and the form `wanted` was found in.
void placeContext(sqlite3 *db, sqlite3_stmt *textOf, qint64 id, const QByteArray &wanted, Hit &hit)
{
    sqlite3_reset(textOf);
    sqlite3_bind_int64(textOf, 1, id);
    if (!IndexDatabase::step(db, textOf))
        return;
    const auto *form = reinterpret_cast<const char *>(sqlite3_column_text(textOf, 1));
    const auto *found = form ? static_cast<const char *>(memmem(form, size_t(sqlite3_column_bytes(textOf, 1)),
                                                               wanted.constData(), size_t(wanted.size())))
                             : nullptr;
    if (!found)
        return;
    // Only the beginnings are read as characters: a long text's first hit is
    // mostly near its start. The form is never longer than the text before
    // a place, so the text's beginning holds the place unless its white
    // space or accents ran long; then the whole text is read.
    const qsizetype at = QString::fromUtf8(form, found - form).size();
    const qsizetype wantedLength = QString::fromUtf8(wanted).size();
    const auto *original = reinterpret_cast<const char *>(sqlite3_column_text(textOf, 0));
    const qsizetype bytes = sqlite3_column_bytes(textOf, 0);
    for (qsizetype take = std::min(bytes, qsizetype(found - form) + 4096);; take = bytes) {
        const QString text = QString::fromUtf8(original, take);
        const auto [start, length] = searchtext::placeIn(text, at, wantedLength);
        if (take < bytes && (start < 0 || start + length + contextWidth >= text.size()))
            continue;
        if (start < 0)
            return;
        hit.context = contextLine(text, start, length, contextWidth, hit.markStart);
        hit.markLength = int(length);
        return;
    }
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

}

// Cuts one line around the phrase, which is kept whole even when it is longer than width.
// markStart receives the place of the phrase in the returned line, not in the text.
QString contextLine(const QString &text, qsizetype start, qsizetype length, int width, int &markStart)
{
    qsizetype lineStart = start, lineEnd = start + length;
    while (lineStart > 0 && text[lineStart - 1] != u'\n' && text[lineStart - 1] != u'\f')
        --lineStart;
    while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\f')
        ++lineEnd;
    // A width of 90 and a phrase of 10 leave 40 characters on each side, or fewer where the line
    // ends sooner.
    const qsizetype around = std::max<qsizetype>(0, (width - length) / 2);
    qsizetype from = std::max(lineStart, start - around);
    qsizetype to = std::min(lineEnd, start + length + around);
    QString line;
    if (from > lineStart)
        line = QStringLiteral("…");
    // Taken while the line holds at most the leading ellipsis, which shifts the phrase by one:
    // with 40 characters before it, markStart is 41. Control characters are later replaced one for
    // one, so the place stays right.
    markStart = int(line.size() + (start - from));
    line += text.mid(from, to - from);
    if (to < lineEnd)
        line += QStringLiteral("…");
    // Tabs and other control characters would break the single line.
    for (QChar &c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return line;
}

Result find(IndexDatabase &index, const QString &phrase, int limit)
{
    Result result;
    result.phrase = phrase;
    const QString trimmed = phrase.trimmed();
    if (trimmed.isEmpty())
        return result;
    const bool plain = !polishletters::contains(trimmed);
    const searchtext::Forms forms = searchtext::of(trimmed);
    const QString &wanted = plain ? forms.folded : forms.lower;
    if (wanted.isEmpty())
        return result;
    sqlite3 *db = index.handle();
    const QByteArray wantedUtf8 = wanted.toUtf8();
    const QSet<qint64> inText = textsHolding(db, forms.folded, wantedUtf8, plain);

    // Every file found is counted; the first `limit` of them are listed,
    // those found in the text before those found by name only.
    QList<Hit> byName;
    QList<qint64> listedIds;
    Statement files(db, "SELECT id, sciezka, rozmiar, zmiana, stan FROM pliki ORDER BY zmiana DESC, sciezka");
    while (IndexDatabase::step(db, files.get())) {
        const qint64 id = sqlite3_column_int64(files.get(), 0);
        const FileState state = FileState(sqlite3_column_int(files.get(), 4));
        if (state != FileState::Indexed && state != FileState::NotDocument)
            ++result.unsearched;
        const QString path = columnText(files.get(), 1);
        const bool text = inText.contains(id);
        if (!text) {
            const searchtext::Forms name = searchtext::of(fileNameOf(path));
            if (!(plain ? name.folded : name.lower).contains(wanted))
                continue;
        }
        ++result.total;
        QList<Hit> &list = text ? result.hits : byName;
        if (list.size() >= limit)
            continue;
        Hit hit;
        hit.path = path;
        hit.size = sqlite3_column_int64(files.get(), 2);
        hit.modified = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(files.get(), 3));
        hit.state = state;
        hit.inText = text;
        list.append(hit);
        if (text)
            listedIds.append(id);
    }
    Statement textOf(db, plain ? "SELECT t.tresc, f.tekst FROM teksty t JOIN bezogonkow f ON f.id = t.id WHERE t.id = ?"
                               : "SELECT t.tresc, f.tekst FROM teksty t JOIN malymi f ON f.id = t.id WHERE t.id = ?");
    for (qsizetype i = 0; i < result.hits.size(); ++i)
        placeContext(db, textOf.get(), listedIds[i], wantedUtf8, result.hits[i]);
    result.hits.append(byName.mid(0, std::max<qsizetype>(0, limit - result.hits.size())));
    return result;
}

}
