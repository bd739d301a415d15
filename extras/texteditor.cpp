/*
 * Finds a program that opens plain text. On Windows the path is built from the system's Windows
 * directory. Elsewhere locate() asks xdg-mime for the default desktop entry, reads that entry's
 * Exec line and looks the program up on the PATH, then tries a fixed list of editors. An empty
 * string from one stage means "nothing usable" and sends locate() on to the next, so failures are
 * never reported, only passed over.
 */
#include "extras/texteditor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace texteditor {

namespace {

const QString bareNotepad = QStringLiteral("notepad.exe");

#ifndef Q_OS_WIN
// The default application for text/plain as the desktop's MIME database has it.
QString defaultDesktopEntryId()
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // Blocks the caller for up to 3 seconds. A process that could not start ends up here too.
    // After kill() the second wait lets it end before the QProcess is destroyed.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

QString programOfDefaultApplication()
{
    const QString id = defaultDesktopEntryId();
    // The id must be a plain file name; a slash would make locate() search below another folder.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return {};
    const QString entryPath = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (entryPath.isEmpty())
        return {};
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    const QString program = programOfDesktopEntry(QString::fromUtf8(entry.readAll()));
    return program.isEmpty() ? QString() : QStandardPaths::findExecutable(program);
}

QString firstEditorOnPath()
{
    static const char *const editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                          "mousepad", "pluma", "xed", "leafpad"};
    for (const char *name : editors) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}
#endif

}

QString programOfDesktopEntry(const QString &desktopEntryText)
{
    bool inMainGroup = false;
    for (const QString &rawLine : desktopEntryText.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, may have Exec lines of their own, which must
            // not be taken.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || !line.startsWith(QLatin1String("Exec=")))
            continue;
        // The first Exec line of the main group decides. "Exec=gedit %U" splits into "gedit" and
        // "%U" and gives "gedit"; "Exec=env A=1 gedit" gives nothing, because "A=1" is no field
        // code.
        const QStringList words = line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return {};
        // Only a plain program with field codes can be started without
        // parameters; launchers (flatpak run ..., env ...) need their arguments.
        static const QRegularExpression fieldCode(QStringLiteral("^%[fFuU]$"));
        for (qsizetype i = 1; i < words.size(); ++i)
            if (!fieldCode.match(words.at(i)).hasMatch())
                return {};
        const QString program = words.first();
        // The split at blanks ignores quoting, so a quoted first word may be only part of a path.
        if (program.contains(QLatin1Char('"')) || program.contains(QLatin1Char('%')))
            return {};
        return program;
    }
    return {};
}

QString locate()
{
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // Zero means failure; a length above MAX_PATH is the size the call would have needed, with no
    // usable path in the buffer.
    if (length == 0 || length > MAX_PATH)
        return bareNotepad;
    return QDir::toNativeSeparators(QString::fromWCharArray(buffer, int(length)) + QStringLiteral("\\") + bareNotepad);
#else
    QString editor = programOfDefaultApplication();
    if (editor.isEmpty())
        editor = firstEditorOnPath();
    return editor.isEmpty() ? bareNotepad : editor;
#endif
}

}
