#include "documents/webcopy.h"

#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/pagedownload.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

WebCopy::WebCopy(Desktop &desktop, QObject *parent) : QObject(parent), m_desktop(desktop) {}

WebCopy::~WebCopy()
{
    // The dialogs are top-level windows, not our children; a running transfer
    // is discarded, not left half-written.
    cancelAll();
}

void WebCopy::download(const QUrl &address, const QString &targetFolder, const QString &guardedRoot)
{
    m_requests = {{address, targetFolder}};
    show(adopt(new DownloadJob(DownloadJob::Request{address, targetFolder, guardedRoot})));
}

void WebCopy::downloadFromPage(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                               const QString &guardedRoot)
{
    m_requests = {{download->url(), targetFolder}};
    show(adopt(new DownloadJob(std::move(download), targetFolder, guardedRoot)));
}

DownloadJob *WebCopy::adopt(DownloadJob *job)
{
    job->setParent(this);
    job->setStallLimit(m_stallLimit);
    connect(job, &DownloadJob::finished, this, [this, job](DownloadJob::Outcome outcome) {
        if (outcome == DownloadJob::Outcome::Completed)
            emit fileSaved(job->filePath());
    });
    return job;
}

void WebCopy::show(DownloadJob *job)
{
    auto *dialog = new DownloadDialog(m_desktop);
    dialog->showTransfer(job);
    m_shown.append({dialog, job});
    connect(dialog, &DownloadDialog::retryRequested, this, [this, dialog] { retry(dialog); });
    connect(dialog, &QObject::destroyed, this, &WebCopy::dialogClosed);
    emit dialogOpened(dialog);
    dialog->showCentred();
    cascade(dialog);
    job->start();
}

void WebCopy::retry(DownloadDialog *dialog)
{
    for (Shown &shown : m_shown) {
        if (shown.dialog != dialog)
            continue;
        DownloadJob *failed = shown.job;
        if (failed->outcome() != DownloadJob::Outcome::Failed || !failed->repeatable())
            return;
        const DownloadJob::Request request = failed->request();
        m_requests = {{request.address, request.targetFolder}};
        shown.job = adopt(new DownloadJob(request));
        dialog->showTransfer(shown.job);
        delete failed;
        shown.job->start();
        return;
    }
}

void WebCopy::dialogClosed(QObject *dialog)
{
    // The transfer has ended (a dialog closes only then): its job goes with its window.
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        if (m_shown[i].dialog == dialog) {
            delete m_shown.takeAt(i).job;
            return;
        }
    }
}

void WebCopy::cascade(DownloadDialog *dialog) const
{
    // Each new dialog opens centred; one that would cover another open dialog
    // exactly steps down and right until it shows that one's caption.
    constexpr int step = 28;
    const QPoint centred = dialog->pos();
    const QRect screen = dialog->screen() ? dialog->screen()->availableGeometry() : QRect();
    for (int k = 0; k < 12; ++k) {
        const QPoint place = centred + QPoint(k * step, k * step);
        if (!screen.isNull() && !screen.contains(QRect(place, dialog->frameGeometry().size())))
            break;
        bool taken = false;
        for (const Shown &other : m_shown)
            if (other.dialog != dialog && other.dialog->isVisible() && other.dialog->pos() == place)
                taken = true;
        if (!taken) {
            dialog->move(place);
            return;
        }
    }
}

void WebCopy::cancelAll()
{
    // The transfers first: each discards what it wrote before its dialog goes.
    const QList<Shown> shown = m_shown;
    m_shown.clear();
    for (const Shown &s : shown)
        s.job->cancel();
    for (const Shown &s : shown) {
        disconnect(s.dialog, &QObject::destroyed, this, &WebCopy::dialogClosed);
        s.dialog->dismiss();
        delete s.dialog;
        delete s.job;
    }
}

void WebCopy::endWithWindow(QWidget *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool WebCopy::eventFilter(QObject *watched, QEvent *event)
{
    // The dialogs refuse to close while a transfer runs, which would keep the
    // program alive (and refuse the application's quit) after its main window closed.
    if (watched == m_window && event->type() == QEvent::Close)
        cancelAll();
    return QObject::eventFilter(watched, event);
}

QList<DownloadDialog *> WebCopy::dialogs() const
{
    QList<DownloadDialog *> open;
    for (const Shown &shown : m_shown)
        open.append(shown.dialog);
    return open;
}
