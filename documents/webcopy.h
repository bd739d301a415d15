#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class Desktop;
class DownloadDialog;
class QNetworkAccessManager;

// The download component WebCopy1: fetches one address into a target folder in
// the background, each download under its own progress dialog.
class WebCopy : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl address;
        QString targetFolder;
    };

    explicit WebCopy(Desktop &desktop, QObject *parent = nullptr);
    ~WebCopy() override;

    // Replaces the request list by this one request and starts it; returns at once.
    // A download still running keeps its own address, folder and dialog.
    void download(const QUrl &address, const QString &targetFolder);

    QList<Request> requests() const { return m_requests; }
    // Progress dialogs not yet closed, oldest first.
    QList<DownloadDialog *> dialogs() const;

signals:
    void dialogOpened(DownloadDialog *dialog);

private:
    Desktop &m_desktop;
    QNetworkAccessManager *m_network;
    QList<Request> m_requests;
    QList<QPointer<DownloadDialog>> m_dialogs;
};
