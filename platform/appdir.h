#pragma once

#include <QString>

namespace appdir {

// The directory of the running executable, without a trailing separator.
QString applicationDirectory();

// Joins a directory with a name written with backslashes (as stored names and
// the program's own constants are), turning them into the platform's separator.
// "C:/app" + "\\Pobrane\\a\\" -> "C:/app/Pobrane/a/".
QString join(const QString &dir, const QString &backslashName);

// Backslashes of a stored relative path turned into '/'.
QString toSlashes(const QString &backslashName);

}
