#pragma once

#include "documents/downloadjob.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class Desktop;
class PageDownload;
class DownloadDialog;
class QWidget;

// The download component WebCopy1: fetches one address into a target folder
// in the background. It owns every transfer (a DownloadJob) and shows each
// under a progress dialog of its own, which only watches it.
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
    // Nothing is written through a link below guardedRoot (default: the
    // target folder) on the way to the file.
    void download(const QUrl &address, const QString &targetFolder, const QString &guardedRoot = QString());

    // The same for a download a web page started, which the engine performs
    // in the page's session; accepted (or refused) before this returns.
    void downloadFromPage(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                          const QString &guardedRoot = QString());

    // Closing `window` cancels every transfer and then closes every progress
    // dialog, so that the program ends with its main window.
    void endWithWindow(QWidget *window);
    // How long a server may send nothing before its transfer fails (60 s by
    // default); for downloads started after this.
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }

    // Cancels every running transfer (nothing partial stays), then closes every dialog.
    void cancelAll();

    QList<Request> requests() const { return m_requests; }
    // Progress dialogs not yet closed, oldest first.
    QList<DownloadDialog *> dialogs() const;

signals:
    void dialogOpened(DownloadDialog *dialog);
    // A transfer has put its file in place (the full path).
    void fileSaved(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Shown
    {
        DownloadDialog *dialog;
        DownloadJob *job;
    };

    DownloadJob *adopt(DownloadJob *job);
    void show(DownloadJob *job);
    void retry(DownloadDialog *dialog);
    void dialogClosed(QObject *dialog);
    void cascade(DownloadDialog *dialog) const;

    Desktop &m_desktop;
    QList<Request> m_requests;
    QList<Shown> m_shown;
    QPointer<QWidget> m_window;
    std::chrono::milliseconds m_stallLimit = DownloadJob::DefaultStallLimit;
};
