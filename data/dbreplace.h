#pragma once

#include <QString>
#include <QStringList>

// Replaces a database file by a waiting new copy ("<file>.NEW"), safely: the
// new file must pass SQLite's quick_check and hold `table` as a table with the
// given columns (the catalogue "dokumenty" by default); a hot rollback journal
// or write-ahead log of the old file is settled first; and the swap is one
// atomic rename over the old file, so there is never a moment with neither file.
// Returns false when there is nothing waiting. Throws DataError (in Polish)
// when the new file is rejected (it is then moved aside to "<file>.NEW.bad"),
// when the old file's unfinished write cannot be settled, another program
// holding it or otherwise (everything is then left as it is and the waiting
// file stays for the next start), or when the rename fails.
namespace dbreplace {
bool replaceIfWaiting(const QString &dbPath, const QString &table = QStringLiteral("dokumenty"),
                      const QStringList &columns = {QStringLiteral("nazwa"), QStringLiteral("patch")});
}
