#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

class Desktop;
class DownloadJob;
class QLabel;
class QProgressBar;
class QPushButton;
class TransferAnimation;

// The progress window of one transfer: not modal, always on top, closed only
// through its own buttons once the transfer has ended. It shows a job it does
// not own; "Anuluj" asks the job to cancel, and after a failure "Ponów" asks
// for the same download again, shown in this same window.
class DownloadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadDialog(Desktop &desktop, QWidget *parent = nullptr);

    DownloadJob *job() const { return m_job; }

    // Shows `job` from its beginning: the lines, buttons and title of a
    // transfer about to start. The job is started by its owner.
    void showTransfer(DownloadJob *job);
    // Shows the window for the first time, centred on the screen.
    void showCentred();
    // Closes the window whatever its transfer is doing (the program ends).
    void dismiss();

    // Size, rate and time texts as the dialog shows them.
    static QString formatSize(qint64 bytes);
    static QString formatTime(qint64 seconds);

signals:
    void retryRequested();

public slots:
    void reject() override; // Escape must not end a transfer or hide its window

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The job says so itself: its outcome is set before it reports the end.
    bool ended() const;
    void showProgress();
    void showAmounts();
    void transferEnded();
    void cancelOrCloseClick();
    void openFileClick();
    void openFolderClick();
    void closeByButton();
    void fitHeight();
    void centreOnScreen();

    QPointer<DownloadJob> m_job;
    Desktop &m_desktop;
    TransferAnimation *m_animation;
    QProgressBar *m_progressBar;
    QLabel *m_fileLabel;
    QLabel *m_progressLabel;
    QLabel *m_rateLabel;
    QLabel *m_timeLabel;
    QLabel *m_elapsedLabel;
    QLabel *m_statusLabel;
    QPushButton *m_retryButton;
    QPushButton *m_openFileButton;
    QPushButton *m_openFolderButton;
    QPushButton *m_cancelButton;
    QElapsedTimer m_sinceRefresh;
    QTimer m_pendingRefresh; // the figures that arrived too soon after the last refresh
    bool m_closeAllowed = false;
};
