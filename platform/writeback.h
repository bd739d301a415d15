#pragma once

#include <QtGlobal>

// A file renamed into place is first flushed to disk, so that a crash cannot
// leave an empty document under the final name. Flushing a large file only at
// its end makes the user wait for the whole disk write; starting it while the
// data still arrives leaves that flush little to do.
namespace writeback {

// Starts writing the given range of the open file `fd` to disk and returns
// without waiting. Does nothing where the system offers no such request.
void start(int fd, qint64 offset, qint64 length);

}
