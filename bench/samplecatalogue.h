/*
 * Builds pseudo-random file names and folder paths from three word lists and sends them through a
 * single prepared INSERT, rebound for each row.
 */
#pragma once

// The synthetic catalogue the benchmarks share: folder paths and file names of
// Polish words (mixed case, diacritics), the same rows for a given count.

#include <QRandomGenerator>
#include <QStringList>
#include <sqlite3.h>

// Fills an existing table dokumenty (nazwa, patch) with `rows` rows in one transaction.
inline void fillCatalogue(sqlite3 *db, int rows)
{
    const QStringList folders = {"Przetargi", "Ogłoszenia", "Umowy", "Zamówienia Publiczne", "Kadry",
                                 "Księgowość", "Podatki", "ŻŁOBKI", "Oświadczenia", "Wnioski", "Gmina Łódź",
                                 "Źródła", "Specyfikacje", "Protokoły", "Odwołania", "Świadectwa"};
    const QStringList words = {"Umowa", "zlecenie", "Oferta", "Wniosek", "Pełnomocnictwo", "Oświadczenie",
                               "ZAŁĄCZNIK", "Protokół", "odbioru", "Faktura", "Gwarancja", "Żądanie",
                               "Ogłoszenie", "Decyzja", "wezwanie", "Świadectwo", "pracy", "Źródło"};
    const QStringList exts = {".doc", ".docx", ".pdf", ".xls", ".rtf"};
    // Without an explicit transaction SQLite would commit after every insert, which is far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)", -1, &st, nullptr);
    // The draws repeat because the seed is fixed; an extra draw or a list of another length
    // changes the rows that follow.
    QRandomGenerator rng(2015);
    for (int i = 0; i < rows; ++i) {
        QString patch;
        const int depth = int(rng.bounded(4));
        // The depth is 0 to 3, so a path may be empty; each folder ends in a backslash, as in
        // "Umowy\Kadry\" for depth 2.
        for (int d = 0; d < depth; ++d)
            patch += folders.at(int(rng.bounded(qsizetype(folders.size())))) + QLatin1Char('\\');
        QString name;
        const int n = 2 + int(rng.bounded(4));
        for (int w = 0; w < n; ++w)
            name += (w ? QStringLiteral("_") : QString()) + words.at(int(rng.bounded(qsizetype(words.size()))));
        // The row number makes every name distinct, as in "Umowa_pracy_7.pdf".
        name += QStringLiteral("_%1").arg(i) + exts.at(int(rng.bounded(qsizetype(exts.size()))));
        const QByteArray a = name.toUtf8(), b = patch.toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        // The statement must be reset before the next row's values can be bound.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}
