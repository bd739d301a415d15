#pragma once

#include "documents/pagedownload.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class QWebEngineDownloadRequest;

// One download as the engine performs it, reported to the program through
// the PageDownload callbacks.
class EngineDownload : public PageDownload
{
public:
    // Downloads still handed over, by the engine's id: the engine announces a
    // download again each time it resumes one after a broken connection.
    using Registry = QHash<quint32, EngineDownload *>;

    EngineDownload(QWebEngineDownloadRequest *request, std::shared_ptr<Registry> registry);
    ~EngineDownload() override;

    QUrl url() const override;
    QString suggestedFileName() const override;
    void accept(const QString &path) override;
    void cancel() override;
    qint64 receivedBytes() const override;
    qint64 totalBytes() const override;

    // Takes over the engine's renewed announcement of this same download.
    void resumeWith(QWebEngineDownloadRequest *request);

private:
    void bind(QWebEngineDownloadRequest *request);
    void stateChanged();

    QPointer<QWebEngineDownloadRequest> m_request;
    std::unique_ptr<QObject> m_connections;
    std::weak_ptr<Registry> m_registry;
    quint32 m_id = 0;
    QString m_path;
    bool m_ended = false;
};
