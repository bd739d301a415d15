/*
 * Works out, after a failed write or folder creation, the likeliest reason by looking at the disk
 * again. The tests run from the most basic obstacle to the most specific and the first that fits
 * gives the answer, so their order matters. When none fits, a general sentence is returned, so the
 * reason is never empty.
 */
#include "platform/filereason.h"

#include <QDir>
#include <QFileInfo>

namespace filereason {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The nearest existing entry at or above `path`.
QFileInfo firstExisting(const QString &path)
{
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        const QFileInfo info(current);
        // exists() follows links and is false for a link with a missing target, yet such a link
        // still occupies the name, so the climb stops there as well.
        if (info.exists() || info.isSymLink())
            return info;
        const QString up = info.path();
        // A root is its own parent, which ends the loop when even the drive is missing.
        if (up == current)
            return info;
        current = up;
    }
}

}

QString whyNoFolder(const QString &path)
{
    // For "/data/a/b" with only "/data" present this is "/data", the folder where creation would
    // have had to begin.
    const QFileInfo existing = firstExisting(path);
    if (!existing.exists())
        return QStringLiteral("nie ma dysku ani folderu %1").arg(native(existing.absoluteFilePath()));
    if (!existing.isDir())
        return QStringLiteral("w miejscu folderu %1 jest plik").arg(native(existing.absoluteFilePath()));
    if (!existing.isWritable())
        return QStringLiteral("brak uprawnień do tworzenia folderów w %1").arg(native(existing.absoluteFilePath()));
    return QStringLiteral("system nie pozwolił utworzyć folderu");
}

QString whyNotWritten(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists())
        return QStringLiteral("nie ma folderu %1").arg(native(folder.absoluteFilePath()));
    if (!folder.isDir())
        return QStringLiteral("%1 nie jest folderem").arg(native(folder.absoluteFilePath()));
    if (file.isDir())
        return QStringLiteral("w tym miejscu jest folder o tej nazwie");
    if (!folder.isWritable())
        return QStringLiteral("brak uprawnień do zapisu w folderze %1").arg(native(folder.absoluteFilePath()));
    // Only an existing file can be read-only; for a new one the folder's permission, tested above,
    // decides.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("plik jest tylko do odczytu");
    return QStringLiteral("zapis na dysku nie powiódł się (być może brak na nim miejsca)");
}

}
