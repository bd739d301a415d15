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
    // A program that cannot be started as it is (no execute bit, a document)
    // still gets a chance through the desktop's associations.
    if (!QProcess::startDetached(path, {}))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
