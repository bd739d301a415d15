/*
 * Answers whether an application is registered for a file type by reading the registry files
 * directly. The type is widened to a set of lower-case names, and each applications folder is then
 * searched: first its mimeapps.list, then its desktop entries, and after all folders the lists in
 * the configuration folders. The first claim found ends the search with Yes. Nothing is cached, so
 * each question reads the disk again.
 */
#include "platform/mimeassociations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeType>
#include <QSet>
#include <QStandardPaths>

namespace mimeassociations {

namespace {

// The lines of the groups wanted from a key file ("[Desktop Entry]" and the like).
QList<QByteArray> groupLines(const QString &path, const QList<QByteArray> &groups)
{
    // A file that cannot be opened yields no lines and so counts as claiming nothing; many of the
    // folders have no mimeapps.list.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines;
    bool inGroup = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // The whole trimmed line must match, brackets included. Lines of several wanted groups
            // end up in one list, without a mark of their group.
            inGroup = groups.contains(line);
            continue;
        }
        if (inGroup && !line.isEmpty() && !line.startsWith('#'))
            lines.append(line);
    }
    return lines;
}

QByteArray valueOf(const QList<QByteArray> &lines, const QByteArray &key)
{
    for (const QByteArray &line : lines)
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

bool listsAny(const QByteArray &list, const QSet<QByteArray> &types)
{
    for (const QByteArray &item : list.split(';'))
        if (const QByteArray type = item.trimmed().toLower(); !type.isEmpty() && types.contains(type))
            return true;
    return false;
}

// A desktop entry the desktop would offer for one of `types`: not deleted,
// and its program installed when the entry names one to try.
bool entryClaims(const QString &path, const QSet<QByteArray> &types)
{
    const QList<QByteArray> lines = groupLines(path, {"[Desktop Entry]"});
    if (!listsAny(valueOf(lines, "MimeType"), types) || valueOf(lines, "Hidden") == "true")
        return false;
    const QString tryExec = QString::fromUtf8(valueOf(lines, "TryExec"));
    if (tryExec.isEmpty())
        return true;
    // An absolute TryExec is tested as it stands, a bare name is looked up on the search path.
    return QFileInfo(tryExec).isAbsolute() ? QFileInfo(tryExec).isExecutable()
                                           : !QStandardPaths::findExecutable(tryExec).isEmpty();
}

bool associationsClaim(const QString &mimeappsList, const QSet<QByteArray> &types)
{
    for (const QByteArray &line : groupLines(mimeappsList, {"[Default Applications]", "[Added Associations]"})) {
        const qsizetype eq = line.indexOf('=');
        // A line needs a type before the "=" and something after it; "text/plain=" names no
        // application and is passed over.
        if (eq > 0 && types.contains(line.left(eq).trimmed().toLower()) && !line.mid(eq + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}

}

Answer anyApplicationFor(const QMimeType &type)
{
    QSet<QByteArray> types;
    // With the ancestors included, a C source file counts as openable when only a plain text
    // editor is installed, since its type derives from text/plain.
    const QStringList names = QStringList{type.name()} + type.aliases() + type.allAncestors();
    for (const QString &name : names)
        if (!name.isEmpty())
            types.insert(name.toLower().toUtf8());

    // Separates "looked and found nothing" from "had nowhere to look", which become No and Unknown
    // at the end.
    bool anyFolder = false;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        if (!QFileInfo(dir).isDir())
            continue;
        anyFolder = true;
        if (associationsClaim(QDir(dir).filePath(QStringLiteral("mimeapps.list")), types))
            return Answer::Yes;
        QDirIterator entries(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext())
            if (entryClaims(entries.next(), types))
                return Answer::Yes;
    }
    // These lists can still give Yes when no applications folder exists.
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (associationsClaim(QDir(dir).filePath(QStringLiteral("mimeapps.list")), types))
            return Answer::Yes;
    return anyFolder ? Answer::No : Answer::Unknown;
}

}
