/*
 * Wraps the requests of a Desktop so that a refusal reaches the user. Each wrapper makes its
 * request, builds the matching sentence from the target and the reason, and hands both to
 * reported, which shows the box only on failure. The sentence builders keep no state and can be
 * called on their own.
 */
#include "platform/desktopreport.h"

#include <QDir>
#include <QMessageBox>

namespace desktopreport {

namespace {

bool reported(const DesktopResult &result, const QString &text, QWidget *parent)
{
    if (result.ok())
        return true;
    // Modal: the caller gets its false only after the user has closed the box.
    QMessageBox::critical(parent, QStringLiteral("Błąd"), text);
    return false;
}

}

QString cannotOpenFile(const QString &path, const QString &reason)
{
    // Both values go into one arg call, so a "%2" inside a file name is left alone and not
    // replaced by the reason.
    return QStringLiteral("Nie można otworzyć pliku %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotOpenFolder(const QString &path, const QString &reason)
{
    return QStringLiteral("Nie można otworzyć folderu %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotOpenUrl(const QUrl &url, const QString &reason)
{
    // toDisplayString leaves out a password contained in the address, so it does not appear on
    // screen.
    return QStringLiteral("Nie można otworzyć adresu %1: %2.").arg(url.toDisplayString(), reason);
}

QString cannotStartProgram(const QString &path, const QString &reason)
{
    return QStringLiteral("Nie można uruchomić programu %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

bool openFile(Desktop &desktop, const QString &path, QWidget *owner, QWidget *parent)
{
    const DesktopResult result = desktop.openFile(path, owner);
    // The sentence is built on success too, with an empty reason, and then goes unused.
    return reported(result, cannotOpenFile(path, result.reason()), parent);
}

bool openFolder(Desktop &desktop, const QString &path, QWidget *parent)
{
    const DesktopResult result = desktop.openFolder(path);
    return reported(result, cannotOpenFolder(path, result.reason()), parent);
}

bool openUrl(Desktop &desktop, const QUrl &url, QWidget *parent)
{
    const DesktopResult result = desktop.openUrl(url);
    return reported(result, cannotOpenUrl(url, result.reason()), parent);
}

bool startProgram(Desktop &desktop, const QString &path, QWidget *parent)
{
    const DesktopResult result = desktop.startProgram(path);
    return reported(result, cannotStartProgram(path, result.reason()), parent);
}

}
