#pragma once

#include <QString>

// Why a file or folder could not be made, in Polish, read from what the disk
// shows afterwards: the system's own error texts are not Polish everywhere.
// Without a closing full stop, to follow a colon.
namespace filereason {

// Why the file `path` could not be written.
QString whyNotWritten(const QString &path);

// Why the folder `path` (and the folders above it) could not be created.
QString whyNoFolder(const QString &path);

}
