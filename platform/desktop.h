#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// What became of a request to the desktop: carried out, or the reason it could
// not be, in Polish and without a closing full stop ("nie znaleziono programu").
class DesktopResult
{
public:
    static DesktopResult done() { return DesktopResult(); }
    static DesktopResult failed(const QString &reason);

    bool ok() const { return m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// The one seam between the program and the desktop's "open" service. Each
// request reports whether the desktop took it; callers show a refusal (see
// desktopreport.h), since here the desktop itself says nothing.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Open a file with the application associated with its type.
    [[nodiscard]] virtual DesktopResult openFile(const QString &path, QWidget *owner = nullptr) = 0;
    // Show a folder in the desktop's file browser.
    [[nodiscard]] virtual DesktopResult openFolder(const QString &path) = 0;
    // Open an address (http, https, mailto) in the default browser or mail client.
    [[nodiscard]] virtual DesktopResult openUrl(const QUrl &url) = 0;
    // Start a program with no parameters, detached from this process.
    [[nodiscard]] virtual DesktopResult startProgram(const QString &path) = 0;
};

// The real desktop: Qt's desktop services and detached processes. What can be
// known beforehand (a missing file, folder or program, a program that may not
// run, a file type nothing opens) is answered without asking the desktop,
// whose own launcher reports nothing back.
class SystemDesktop : public Desktop
{
public:
    DesktopResult openFile(const QString &path, QWidget *owner = nullptr) override;
    DesktopResult openFolder(const QString &path) override;
    DesktopResult openUrl(const QUrl &url) override;
    DesktopResult startProgram(const QString &path) override;
};
