#pragma once

#include "platform/desktop.h"

class QWidget;

// The desktop's open service, with a refusal shown to the user: each call
// makes the request through `desktop` and, when the desktop could not carry
// it out, says in a standard error box over `parent` what could not be opened
// or started and why („Nie można uruchomić programu notepad.exe: nie
// znaleziono programu.”). Each returns whether the request was carried out.
namespace desktopreport {

// `owner` is the owner window handed to the desktop (none when null).
bool openFile(Desktop &desktop, const QString &path, QWidget *owner, QWidget *parent);
bool openFolder(Desktop &desktop, const QString &path, QWidget *parent);
bool openUrl(Desktop &desktop, const QUrl &url, QWidget *parent);
bool startProgram(Desktop &desktop, const QString &path, QWidget *parent);

// The sentences of those boxes.
QString cannotOpenFile(const QString &path, const QString &reason);
QString cannotOpenFolder(const QString &path, const QString &reason);
QString cannotOpenUrl(const QUrl &url, const QString &reason);
QString cannotStartProgram(const QString &path, const QString &reason);

}
