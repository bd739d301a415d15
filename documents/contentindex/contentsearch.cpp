/*
 * Looks a phrase up in the index in two passes: first in the stored texts by a full-text query,
 * then in the names of files the first pass did not list. Text hits therefore stand before name
 * hits, each group with the newest files first, and both share one limit. The query works on a
 * simplified form of the phrase, so each candidate text is checked again before it counts.
 */
#include "documents/contentindex/contentsearch.h"

#include "documents/contentindex/indexdatabase.h"
#include "data/dataerror.h"
#include "data/polishletters.h"

#include <QSet>

#include <sqlite3.h>

namespace contentsearch {

namespace {

// Owns one prepared statement and finalizes it on every way out, exceptions included. A failed
// prepare leaves it null, so it must be tested before use. Copying is barred because two owners
// would finalize the same statement twice.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_statement; }
    explicit operator bool() const { return m_statement != nullptr; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Returns a copy that stays valid after the statement moves on. The length comes from SQLite, so a
// zero character inside the text does not cut it short.
QString columnText(sqlite3_stmt *statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// The phrase as a full-text query: its words in a row, the last one also as
// the start of a longer word. Words hold only letters and digits, so nothing
// in them needs quoting.
QString ftsQuery(const QString &foldedPhrase)
{
    QStringList words;
    QString word;
    for (const QChar c : foldedPhrase) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    const bool endsInWord = !word.isEmpty();
    if (endsInWord)
        words << word;
    // A phrase of punctuation alone has no words; the empty result tells find() to skip the text
    // pass.
    if (words.isEmpty())
        return {};
    // A phrase ending in "fakt" also finds "faktura", because the star follows it. One ending in
    // "fakt." counts the last word as finished and gets no star.
    return QLatin1Char('"') + words.join(QLatin1Char(' ')) + QLatin1Char('"') + (endsInWord ? QStringLiteral(" *") : QString());
}

// Where the phrase stands in the text, looked up in the text's searchable
// form (lower case, Polish letters plain), which keeps one character per
// character of the text unless the text holds combining accents or letters
// whose lower case is longer: -1 when it is not there, -2 when it is but
// cannot be placed in the text.
qsizetype locate(const QString &searchable, const QString &original, const QString &foldedPhrase,
                 const QString &lowerPhrase, bool plain)
{
    const bool aligned = searchable.size() == original.size();
    for (qsizetype at = searchable.indexOf(foldedPhrase); at >= 0; at = searchable.indexOf(foldedPhrase, at + 1)) {
        if (plain)
            return aligned ? at : -2;
        if (!aligned)
            break;
        // The simplified match only proposes a place, and the original letters decide. For "łąka"
        // in "laka łąka" the place 0 is turned down and 5 is returned.
        if (QStringView(original).mid(at, lowerPhrase.size()).toString().toLower() == lowerPhrase)
            return at;
    }
    // Here a plain phrase was not found at all, or every proposed place was turned down. Only
    // texts whose two forms differ in length need the search through the whole original.
    if (plain || aligned)
        return -1;
    return original.toLower().contains(lowerPhrase) ? -2 : -1;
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

// A blank phrase gives an empty result. Throws DataError when a query cannot be prepared on the
// index.
Result find(IndexDatabase &index, const QString &phrase, int limit)
{
    Result result;
    result.phrase = phrase;
    const QString trimmed = phrase.trimmed();
    if (trimmed.isEmpty())
        return result;
    // A phrase without Polish letters matches either spelling: "laka" finds "łąka" as well. A
    // phrase that has them must match them exactly, apart from case.
    const bool plain = !polishletters::contains(trimmed);
    const QString lowerPhrase = trimmed.toLower();
    const QString folded = IndexDatabase::searchForm(trimmed);
    const QString wanted = plain ? folded : lowerPhrase;
    sqlite3 *db = index.handle();
    QSet<qint64> listed;

    const QString query = ftsQuery(folded);
    if (!query.isEmpty()) {
        // Texts are read one by one in the order shown, so that a common
        // word reads no more of them than the list can show.
        Statement candidates(db, "SELECT p.id, p.sciezka, p.rozmiar, p.zmiana, p.stan FROM szukane s "
                                 "JOIN pliki p ON p.id = s.rowid WHERE szukane MATCH ? "
                                 "ORDER BY p.zmiana DESC, p.sciezka");
        Statement textOf(db, "SELECT s.tekst, t.tresc FROM szukane s JOIN teksty t ON t.id = s.rowid "
                             "WHERE s.rowid = ?");
        if (!candidates || !textOf)
            throw DataError(QStringLiteral("Indeks treści pobranych plików jest nieczytelny."));
        const QByteArray utf8 = query.toUtf8();
        sqlite3_bind_text(candidates.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        while (IndexDatabase::step(db, candidates.get())) {
            // The statement is used again for each candidate and must be reset before a new id can
            // be bound.
            sqlite3_reset(textOf.get());
            sqlite3_bind_int64(textOf.get(), 1, sqlite3_column_int64(candidates.get(), 0));
            if (!IndexDatabase::step(db, textOf.get()))
                continue;
            const QString text = columnText(textOf.get(), 1);
            const qsizetype at = locate(columnText(textOf.get(), 0), text, folded, lowerPhrase, plain);
            // The full-text query ignores the signs between words, so a candidate may lack the
            // phrase as typed. A result of -2 passes as a hit, but without a context line.
            if (at == -1)
                continue;
            const qsizetype length = plain ? folded.size() : lowerPhrase.size();
            // Tested only once a further match is certain, so exactly as many matches as the limit
            // do not count as truncated.
            if (result.hits.size() >= limit) {
                result.truncated = true;
                break;
            }
            Hit hit;
            hit.path = columnText(candidates.get(), 1);
            hit.size = sqlite3_column_int64(candidates.get(), 2);
            hit.modified = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(candidates.get(), 3));
            hit.state = FileState(sqlite3_column_int(candidates.get(), 4));
            hit.inText = true;
            if (at >= 0) {
                hit.context = contextLine(text, at, length, 90, hit.markStart);
                hit.markLength = int(length);
            }
            // Keeps the file from being listed a second time for its name.
            listed.insert(sqlite3_column_int64(candidates.get(), 0));
            result.hits.append(hit);
        }
    }

    Statement files(db, "SELECT id, sciezka, rozmiar, zmiana, stan FROM pliki ORDER BY zmiana DESC, sciezka");
    if (!files)
        throw DataError(QStringLiteral("Indeks treści pobranych plików jest nieczytelny."));
    // Runs through every file even when the list is already full, because unsearched counts files
    // over the whole index. That is why the loop skips rows with continue and does not break.
    while (IndexDatabase::step(db, files.get())) {
        const FileState state = FileState(sqlite3_column_int(files.get(), 4));
        if (state != FileState::Indexed && state != FileState::NotDocument)
            ++result.unsearched;
        if (result.truncated || listed.contains(sqlite3_column_int64(files.get(), 0)))
            continue;
        const QString path = columnText(files.get(), 1);
        const QString name = fileNameOf(path).toLower();
        // The name is simplified only for a plain phrase, the same rule as for texts, so wanted
        // and the name are compared in the same form.
        const bool found = plain ? polishletters::fold(name).contains(wanted) : name.contains(wanted);
        if (!found)
            continue;
        if (result.hits.size() >= limit) {
            result.truncated = true;
            continue;
        }
        Hit hit;
        hit.path = path;
        hit.size = sqlite3_column_int64(files.get(), 2);
        hit.modified = QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(files.get(), 3));
        hit.state = state;
        result.hits.append(hit);
    }
    return result;
}

}
