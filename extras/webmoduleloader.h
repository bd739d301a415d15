#pragma once

#include <QObject>
#include <QString>

class QThread;
class WebViewModule;

// Loads the web module: its shared libraries (the web engine and what it
// needs, the bulk of the cost) are mapped in a worker thread so the window
// stays responsive; the plugin object is then created on the GUI thread.
class WebModuleLoader : public QObject
{
    Q_OBJECT
public:
    explicit WebModuleLoader(const QString &modulePath, QObject *parent = nullptr);
    ~WebModuleLoader() override;

    // The module's place in a build or an installation: beside the executable.
    static QString defaultPath();

    // Starts loading once; ends in ready() or failed(), always queued.
    void start();

Q_SIGNALS:
    void ready(WebViewModule *module);
    void failed(const QString &detail);

private:
    void finish(bool mapped, const QString &error);

    QString m_path;
    QThread *m_thread = nullptr;
};
