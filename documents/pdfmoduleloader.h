#pragma once

#include <QObject>
#include <QString>

class PdfPreviewModule;
class QThread;

// Loads the PDF preview module: its libraries are mapped on a worker thread
// so that the window stays responsive; the plugin object is then made on the
// GUI thread. Ends in ready() or failed(), always queued.
class PdfModuleLoader : public QObject
{
    Q_OBJECT
public:
    explicit PdfModuleLoader(const QString &modulePath, QObject *parent = nullptr);
    ~PdfModuleLoader() override;

    // Beside the executable.
    static QString defaultPath();
    void start();

signals:
    void ready(PdfPreviewModule *module);
    void failed(const QString &detail);

private:
    void finish(bool mapped, const QString &error);

    QString m_path;
    QThread *m_thread = nullptr;
};
