#include "platform/desktop.h"

#include "platform/mimeassociations.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Windows' shell and macOS' launcher answer a type nothing opens themselves;
// elsewhere the launcher starts nothing and says nothing, so the registry is read first.
bool noApplicationFor(const QMimeType &type)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(type);
    return false;
#else
    return mimeassociations::anyApplicationFor(type) == mimeassociations::Answer::No;
#endif
}

DesktopResult ask(const QUrl &url)
{
    return QDesktopServices::openUrl(url) ? DesktopResult::done()
                                          : DesktopResult::failed(QStringLiteral("system nie przyjął żądania"));
}

// The program file a name stands for: a bare name is the program in the
// current directory, as the desktop's open service takes it, else one on the
// search path; empty when there is none.
QString programFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() || info.isAbsolute())
        return info.exists() ? info.absoluteFilePath() : QString();
    if (path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return {};
    return QStandardPaths::findExecutable(path);
}

}

DesktopResult DesktopResult::failed(const QString &reason)
{
    DesktopResult result;
    result.m_reason = reason.isEmpty() ? QStringLiteral("nieznana przyczyna") : reason;
    return result;
}

DesktopResult SystemDesktop::openFile(const QString &path, QWidget *)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DesktopResult::failed(QStringLiteral("nie znaleziono pliku"));
    if (info.isDir())
        return openFolder(path);
    if (!info.isReadable())
        return DesktopResult::failed(QStringLiteral("brak uprawnień do odczytu pliku"));
    if (noApplicationFor(QMimeDatabase().mimeTypeForFile(info)))
        return DesktopResult::failed(QStringLiteral("żaden program nie jest skojarzony z plikami tego typu"));
    return ask(QUrl::fromLocalFile(info.absoluteFilePath()));
}

DesktopResult SystemDesktop::openFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DesktopResult::failed(QStringLiteral("nie znaleziono folderu"));
    if (!info.isDir())
        return DesktopResult::failed(QStringLiteral("to nie jest folder"));
    if (noApplicationFor(QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory"))))
        return DesktopResult::failed(QStringLiteral("brak programu do przeglądania folderów"));
    return ask(QUrl::fromLocalFile(info.absoluteFilePath()));
}

DesktopResult SystemDesktop::openUrl(const QUrl &url)
{
    if (url.isLocalFile())
        return openFile(url.toLocalFile());
    return ask(url);
}

DesktopResult SystemDesktop::startProgram(const QString &path)
{
    const QString program = programFile(path);
    if (program.isEmpty())
        return DesktopResult::failed(QStringLiteral("nie znaleziono programu"));
    const QFileInfo info(program);
    if (info.isDir())
        return DesktopResult::failed(QStringLiteral("to jest folder, a nie program"));
    if (info.isExecutable() && QProcess::startDetached(program, {}))
        return DesktopResult::done();
    // A program that cannot run as it is (no execute permission, a Windows
    // program elsewhere) still gets a chance through the desktop's associations.
    if (noApplicationFor(QMimeDatabase().mimeTypeForFile(info)))
        return DesktopResult::failed(info.isExecutable()
                                         ? QStringLiteral("system nie uruchomił programu")
                                         : QStringLiteral("plik nie jest programem, który ten system potrafi uruchomić"));
    return ask(QUrl::fromLocalFile(program));
}
