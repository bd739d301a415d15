#pragma once

#include <QString>

// `patch` and `nazwa` come from a database file that arrives from outside, so
// they are checked before they are joined into a local path or an address.
// The rules are the same on every platform: a name that is harmless here may
// still be a device or a stream on Windows.
namespace pathsafety {

// One folder or file name: not empty, not "." or "..", no ':' (drive letters,
// streams), no control characters, none of <>"|?* and no '/' or '\',
// not a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an
// extension), and no trailing dot or space.
bool isSafeName(const QString &name);

// A stored folder path: backslash-separated names, each safe, ending with a
// backslash; the empty path is the top level. A missing final backslash is
// tolerated (the last name is still a folder).
bool isSafePatch(const QString &patch);

// A file name that arrives from outside (a server's suggestion) made safe:
// its last path part, forbidden and control characters replaced by '_',
// trailing dots and blanks dropped, a device name prefixed by '_', at most
// 150 characters (keeping the extension); `fallback` when nothing is left.
QString safeFileName(const QString &suggested, const QString &fallback);

// Both values of a catalogue row.
bool isSafeDocument(const QString &patch, const QString &nazwa);

// The refusal shown for a catalogue row that fails the checks above.
QString unsafeRowText(const QString &patch, const QString &nazwa);

// The refusal shown when a link lies on the way to `path` (see linkcheck).
QString linkRefusal(const QString &path);

}
