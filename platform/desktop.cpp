#include "platform/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

void SystemDesktop::openFile(const QString &path, QWidget *)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SystemDesktop::openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SystemDesktop::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void SystemDesktop::startProgram(const QString &path)
{
    // A bare name means the program in the current directory, as the desktop's
    // open service would take it; a detached start alone would search PATH.
    const QFileInfo info(path);
    if (info.isRelative() && info.exists()) {
        startProgram(info.absoluteFilePath());
        return;
    }
    // A program that cannot be started as it is (no execute bit, a document)
    // still gets a chance through the desktop's associations.
    if (!QProcess::startDetached(path, {}))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
