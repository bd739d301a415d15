#pragma once

#include "documents/pagedownload.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWebEngineDownloadRequest;

// One download as the engine performs it, reported to the program through
// the PageDownload callbacks.
class EngineDownload : public PageDownload
{
public:
    explicit EngineDownload(QWebEngineDownloadRequest *request);
    ~EngineDownload() override;

    QUrl url() const override;
    QString suggestedFileName() const override;
    void accept(const QString &path) override;
    void cancel() override;
    qint64 receivedBytes() const override;
    qint64 totalBytes() const override;

private:
    void stateChanged();

    QPointer<QWebEngineDownloadRequest> m_request;
    std::unique_ptr<QObject> m_connections;
    bool m_ended = false;
};
