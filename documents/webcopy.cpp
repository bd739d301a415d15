#include "documents/webcopy.h"

#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/pagedownload.h"

#include <QEvent>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QScreen>
#include <QWidget>

namespace {

// The system's proxy settings, except for this machine itself: a proxy
// cannot reach a server on the loopback interface.
class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

}

WebCopy::WebCopy(Desktop &desktop, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_network(new QNetworkAccessManager(this))
{
    m_network->setProxyFactory(new SystemProxyFactory);
}

WebCopy::~WebCopy()
{
    // The dialogs are top-level windows; their jobs use our network manager,
    // so they go first (a running transfer is discarded, not left half-written).
    cancelAll();
}

void WebCopy::download(const QUrl &address, const QString &targetFolder, const QString &guardedRoot)
{
    m_requests.clear();
    m_requests.append({address, targetFolder});

    auto *job = new DownloadJob(*m_network, address, targetFolder, guardedRoot);
    job->setDirectHttp(m_directHttp);
    job->setStallLimit(m_stallLimit);
    open(job);
}

void WebCopy::downloadFromPage(std::unique_ptr<PageDownload> download, const QString &targetFolder,
                               const QString &guardedRoot)
{
    m_requests.clear();
    m_requests.append({download->url(), targetFolder});
    auto *job = new DownloadJob(std::move(download), targetFolder, guardedRoot);
    job->setStallLimit(m_stallLimit);
    open(job);
}

void WebCopy::open(DownloadJob *job)
{
    connect(job, &DownloadJob::finished, this, [this, job](DownloadJob::Outcome outcome) {
        if (outcome == DownloadJob::Outcome::Completed)
            emit fileSaved(job->filePath());
    });
    auto *dialog = new DownloadDialog(job, m_desktop);
    m_dialogs.removeAll(nullptr);
    m_dialogs.append(dialog);
    emit dialogOpened(dialog);
    dialog->start();
    cascade(dialog);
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
        for (const QPointer<DownloadDialog> &other : m_dialogs)
            if (other && other != dialog && other->isVisible() && other->pos() == place)
                taken = true;
        if (!taken) {
            dialog->move(place);
            return;
        }
    }
}

void WebCopy::cancelAll()
{
    const QList<QPointer<DownloadDialog>> dialogs = m_dialogs;
    m_dialogs.clear();
    for (const QPointer<DownloadDialog> &dialog : dialogs)
        delete dialog.data(); // the job's destructor discards a partial file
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
    for (const QPointer<DownloadDialog> &dialog : m_dialogs)
        if (dialog)
            open.append(dialog.data());
    return open;
}
