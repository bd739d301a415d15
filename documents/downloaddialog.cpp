#include "documents/downloaddialog.h"

#include "documents/downloadjob.h"
#include "documents/transferanimation.h"
#include "platform/desktopreport.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString Downloading = QStringLiteral("Pobieranie");
const QString Completed = QStringLiteral("Zakończono");
const QString Cancelled = QStringLiteral("Anulowano");
const QString Failed = QStringLiteral("Nie udało się");

// Redrawing the labels after every read would cost more than the
// transfer itself; a few refreshes a second look the same.
constexpr qint64 RefreshMs = 100;

QLabel *addLine(QVBoxLayout *layout, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text, so that a file name or an error text containing tags is shown as it is and not
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

QPushButton *addButton(QHBoxLayout *layout, const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

}

DownloadDialog::DownloadDialog(Desktop &desktop, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_desktop(desktop)
{
    setObjectName(QStringLiteral("DownloadDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(Downloading + QStringLiteral(" ..."));

    auto *layout = new QVBoxLayout(this);
    m_animation = new TransferAnimation(this);
    m_animation->setObjectName(QStringLiteral("Animation"));
    layout->addWidget(m_animation);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Postęp pobierania"));
    m_progressBar->setTextVisible(false);
    layout->addWidget(m_progressBar);
    m_fileLabel = addLine(layout, QStringLiteral("FileLabel"), this);
    m_progressLabel = addLine(layout, QStringLiteral("ProgressLabel"), this);
    m_rateLabel = addLine(layout, QStringLiteral("RateLabel"), this);
    m_timeLabel = addLine(layout, QStringLiteral("TimeLabel"), this);
    m_elapsedLabel = addLine(layout, QStringLiteral("ElapsedTimeLabel"), this);
    m_statusLabel = addLine(layout, QStringLiteral("StatusLabel"), this);
    m_statusLabel->setWordWrap(true);

    // "Ponów" has a row of its own, shown only after a failure: four buttons
    // do not fit the width beside each other.
    auto *retryRow = new QHBoxLayout;
    retryRow->addStretch();
    m_retryButton = addButton(retryRow, QStringLiteral("RetryButton"), QStringLiteral("Ponów"), this);
    layout->addLayout(retryRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_openFileButton = addButton(buttons, QStringLiteral("OpenFileButton"), QStringLiteral("Otwórz plik"), this);
    m_openFolderButton = addButton(buttons, QStringLiteral("OpenFolderButton"), QStringLiteral("Otwórz folder"), this);
    m_cancelButton = addButton(buttons, QStringLiteral("CancelButton"), QStringLiteral("Anuluj"), this);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &DownloadDialog::cancelOrCloseClick);
    connect(m_openFileButton, &QPushButton::clicked, this, &DownloadDialog::openFileClick);
    connect(m_openFolderButton, &QPushButton::clicked, this, &DownloadDialog::openFolderClick);
    connect(m_retryButton, &QPushButton::clicked, this, &DownloadDialog::retryRequested);
    m_pendingRefresh.setSingleShot(true);
    connect(&m_pendingRefresh, &QTimer::timeout, this, &DownloadDialog::showProgress);
    setFixedWidth(300);
}

void DownloadDialog::showTransfer(DownloadJob *job)
{
    if (m_job)
        disconnect(m_job, nullptr, this, nullptr);
    m_job = job;
    m_sinceRefresh.invalidate();
    m_pendingRefresh.stop();
    setWindowTitle(Downloading + QStringLiteral(" ..."));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_fileLabel->setText(QStringLiteral("Plik : ") + job->fileName());
    // Every line says something from the start: nothing has arrived yet.
    showAmounts();
    m_timeLabel->setText(QStringLiteral("Czas do końca : nieznany"));
    m_statusLabel->clear();
    m_statusLabel->hide();
    m_retryButton->hide();
    m_openFileButton->setEnabled(false);
    m_openFolderButton->setEnabled(false);
    m_cancelButton->setText(QStringLiteral("Anuluj"));
    // The one button that acts on a transfer from its start: every dialog, and
    // every retry, begins there, however quickly the transfer ends.
    m_cancelButton->setFocus(Qt::OtherFocusReason);
    m_animation->start();
    connect(job, &DownloadJob::progressed, this, &DownloadDialog::showProgress);
    connect(job, &DownloadJob::finished, this, &DownloadDialog::transferEnded);
    if (isVisible())
        fitHeight();
}

bool DownloadDialog::ended() const
{
    return m_job->outcome() != DownloadJob::Outcome::Running;
}

void DownloadDialog::showCentred()
{
    show();
    fitHeight();
    centreOnScreen();
}

void DownloadDialog::fitHeight()
{
    // The reason of a failure wraps over several lines at the fixed width.
    setFixedHeight(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height());
}

void DownloadDialog::centreOnScreen()
{
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// Units step by 1024 and decimals follow Polish style: 1023 gives "1023 B", 1536 gives "1,5 KB".
// The unit is chosen before rounding, so 1048575 shows as "1024,0 KB".
QString DownloadDialog::formatSize(qint64 bytes)
{
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return pl.toString(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    if (bytes < qint64(1024) * 1024 * 1024)
        return pl.toString(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
    return pl.toString(bytes / (1024.0 * 1024.0 * 1024.0), 'f', 2) + QStringLiteral(" GB");
}

QString DownloadDialog::formatTime(qint64 seconds)
{
    // Minutes are not carried into hours: 3700 gives "61 min 40 sek".
    return QStringLiteral("%1 min %2 sek").arg(seconds / 60).arg(seconds % 60);
}

// The amount received, the average rate since the transfer began and the time elapsed.
void DownloadDialog::showAmounts()
{
    const qint64 received = m_job->bytesReceived();
    const qint64 total = m_job->bytesTotal();
    const qint64 elapsedMs = m_job->elapsedMs();
    const double rate = elapsedMs > 0 ? received * 1000.0 / elapsedMs : 0.0;
    QString progress = QStringLiteral("Postęp : ") + formatSize(received);
    if (total >= 0)
        progress += QStringLiteral(" z ") + formatSize(total);
    m_progressLabel->setText(progress);
    m_rateLabel->setText(QStringLiteral("Szybkość : ") + formatSize(qint64(rate)) + QStringLiteral("/s"));
    m_elapsedLabel->setText(QStringLiteral("Czas  : ") + formatTime(elapsedMs / 1000));
}

void DownloadDialog::showProgress()
{
    // The last refresh before the end is forced by transferEnded(); figures
    // that come too soon are shown when the interval is up.
    if (!ended() && m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < RefreshMs) {
        if (!m_pendingRefresh.isActive())
            m_pendingRefresh.start(int(RefreshMs - m_sinceRefresh.elapsed()));
        return;
    }
    m_pendingRefresh.stop();
    m_sinceRefresh.restart();

    const qint64 received = m_job->bytesReceived();
    const qint64 total = m_job->bytesTotal();
    const qint64 elapsedMs = m_job->elapsedMs();
    const double rate = elapsedMs > 0 ? received * 1000.0 / elapsedMs : 0.0;
    if (total >= 0) {
        const int percent = total > 0 ? int(received * 100 / total) : 100;
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(percent);
        setWindowTitle(QStringLiteral("%1 : %2% %3").arg(Downloading).arg(percent).arg(Completed));
    } else if (!ended()) {
        m_progressBar->setRange(0, 0); // indeterminate: the length is unknown
    }
    showAmounts();

    QString left = QStringLiteral("nieznany");
    if (total >= 0 && rate > 0)
        left = formatTime(qint64((total - received) / rate + 0.5));
    else if (total >= 0 && received >= total)
        left = formatTime(0);
    m_timeLabel->setText(QStringLiteral("Czas do końca : ") + left);
}

void DownloadDialog::transferEnded()
{
    m_pendingRefresh.stop();
    m_animation->stop();
    const DownloadJob::Outcome outcome = m_job->outcome();
    const bool written = outcome == DownloadJob::Outcome::Completed;
    if (written) {
        // A page's download may have moved on to a free numbered name.
        m_fileLabel->setText(QStringLiteral("Plik : ") + m_job->fileName());
        showProgress();
        // Length unknown: the transfer is whole now, so the bar ends full.
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(100);
        setWindowTitle(QStringLiteral("%1 : 100% %2").arg(Downloading, Completed));
    } else {
        if (m_progressBar->maximum() == 0)
            m_progressBar->setRange(0, 100);
        // What did arrive, also when nothing did.
        showAmounts();
        // The running title ends in "Zakończono"; a transfer that did not
        // complete must not keep saying so.
        const QString how = outcome == DownloadJob::Outcome::Cancelled ? Cancelled : Failed;
        const qint64 total = m_job->bytesTotal();
        if (total > 0)
            setWindowTitle(QStringLiteral("%1 : %2% %3").arg(Downloading).arg(m_job->bytesReceived() * 100 / total).arg(how));
        else
            setWindowTitle(QStringLiteral("%1 : %2").arg(Downloading, how));
        m_statusLabel->setText(outcome == DownloadJob::Outcome::Cancelled
                                   ? QStringLiteral("Pobieranie anulowano, plik nie został zapisany.")
                                   : m_job->errorText());
        m_statusLabel->show();
        m_retryButton->setVisible(outcome == DownloadJob::Outcome::Failed && m_job->repeatable());
        fitHeight();
    }
    // Nothing to open unless the file was written.
    m_openFileButton->setEnabled(written);
    m_openFolderButton->setEnabled(written);
    m_cancelButton->setText(QStringLiteral("Zamknij"));
}

void DownloadDialog::cancelOrCloseClick()
{
    if (!ended())
        m_job->cancel();
    else
        closeByButton();
}

// A request the desktop refuses is reported and the dialog stays, so that the
// other button can still be tried.
void DownloadDialog::openFileClick()
{
    if (desktopreport::openFile(m_desktop, m_job->filePath(), nullptr, this))
        closeByButton();
}

void DownloadDialog::openFolderClick()
{
    if (desktopreport::openFolder(m_desktop, m_job->targetFolder(), this))
        closeByButton();
}

void DownloadDialog::closeByButton()
{
    m_closeAllowed = true;
    close();
}

void DownloadDialog::dismiss()
{
    m_closeAllowed = true;
    hide();
}

void DownloadDialog::reject() {}

void DownloadDialog::closeEvent(QCloseEvent *event)
{
    // Other close requests, such as Alt+F4, are ignored even after the transfer has ended; an
    // accepted one deletes the dialog and its job.
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}
