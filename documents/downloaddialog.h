#pragma once

#include <QDialog>
#include <QElapsedTimer>

class Desktop;
class DownloadJob;
class QLabel;
class QProgressBar;
class QPushButton;
class TransferAnimation;

// The progress window of one transfer: not modal, always on top, closed only
// through its own buttons once the transfer has ended. It owns its job.
class DownloadDialog : public QDialog
{
    Q_OBJECT
public:
    DownloadDialog(DownloadJob *job, Desktop &desktop, QWidget *parent = nullptr);

    DownloadJob *job() const { return m_job; }

    // Shows the window and starts its transfer.
    void start();

    // Size, rate and time texts as the dialog shows them.
    static QString formatSize(qint64 bytes);
    static QString formatTime(qint64 seconds);

public slots:
    void reject() override; // Escape must not end a transfer or hide its window

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress();
    void transferEnded();
    void cancelOrCloseClick();
    void openFileClick();
    void openFolderClick();
    void closeByButton();
    void centreOnScreen();

    DownloadJob *m_job;
    Desktop &m_desktop;
    TransferAnimation *m_animation;
    QProgressBar *m_progressBar;
    QLabel *m_fileLabel;
    QLabel *m_progressLabel;
    QLabel *m_rateLabel;
    QLabel *m_timeLabel;
    QLabel *m_elapsedLabel;
    QLabel *m_statusLabel;
    QPushButton *m_openFileButton;
    QPushButton *m_openFolderButton;
    QPushButton *m_cancelButton;
    QElapsedTimer m_sinceRefresh;
    bool m_ended = false;
    bool m_closeAllowed = false;
};
