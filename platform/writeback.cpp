/*
 * Asks Linux to begin writing a file range to disk; an invalid descriptor or empty range is
 * ignored.
 */
#include "platform/writeback.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace writeback {

void start(int fd, qint64 offset, qint64 length)
{
#ifdef Q_OS_LINUX
    if (fd >= 0 && length > 0)
        ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE); // a hint: a failure changes nothing
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

}
