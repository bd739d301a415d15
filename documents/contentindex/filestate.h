#pragma once

#include <QtGlobal>

// What the index holds of a file in the download folder. Stored as a number
// in the index file: values never change meaning.
enum class FileState {
    Indexed = 0,     // its text is searchable
    NameOnly = 1,    // an old binary .doc or .xls: found by its name only
    Unreadable = 2,  // damaged, locked or not readable
    TooLarge = 3,    // over the size limit, skipped
    NotDocument = 4, // a kind of file without text (pictures, archives, ...)
    NoReader = 5,    // the extraction module is missing: tried again at the next update
};

namespace contentlimits {
// Files over this size are skipped with a note.
inline constexpr qint64 maxFileSize = 50LL * 1024 * 1024;
// No XML part of an office file is unpacked beyond this.
inline constexpr qint64 maxPartSize = 200LL * 1024 * 1024;
}
