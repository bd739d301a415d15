#pragma once

#include <QString>

// Replaces a database file by a waiting new copy ("<file>.NEW"), safely: the
// new file must pass SQLite's quick_check, a hot rollback journal of the old
// file is recovered first, and the swap is one atomic rename over the old
// file, so there is never a moment with neither file.
// Returns false when there is nothing waiting. Throws DataError when the new
// file is damaged (it is then moved aside to "<file>.NEW.bad") or the rename fails.
namespace dbreplace {
bool replaceIfWaiting(const QString &dbPath);
}
