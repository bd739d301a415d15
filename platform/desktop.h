#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The one seam between the program and the desktop's "open" service. Results
// are deliberately not reported: callers never examine them.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Open a file with the application associated with its type.
    virtual void openFile(const QString &path, QWidget *owner = nullptr) = 0;
    // Show a folder in the desktop's file browser.
    virtual void openFolder(const QString &path) = 0;
    // Open an address (http, https, mailto) in the default browser or mail client.
    virtual void openUrl(const QUrl &url) = 0;
    // Start a program with no parameters, detached from this process.
    virtual void startProgram(const QString &path) = 0;
};

// The real desktop: Qt's desktop services and detached processes.
class SystemDesktop : public Desktop
{
public:
    void openFile(const QString &path, QWidget *owner = nullptr) override;
    void openFolder(const QString &path) override;
    void openUrl(const QUrl &url) override;
    void startProgram(const QString &path) override;
};
