#pragma once

#include <QString>

struct sqlite3;

// Why the engine refused something, in Polish for the user, with the engine's
// own words kept in brackets for whoever has to look into it.
namespace sqlitereason {

QString describe(int code, const QString &engineMessage);
// The last error of a handle (extended code and message).
QString lastError(sqlite3 *db);
// Whether an engine code (DataError::engineCode()) says the file may only be read.
bool isReadOnly(int engineCode);

}
