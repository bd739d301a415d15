#include "documents/webcopy.h"

#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>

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
    for (const QPointer<DownloadDialog> &dialog : std::as_const(m_dialogs))
        delete dialog.data();
}

void WebCopy::download(const QUrl &address, const QString &targetFolder)
{
    m_requests.clear();
    m_requests.append({address, targetFolder});

    auto *job = new DownloadJob(*m_network, address, targetFolder);
    auto *dialog = new DownloadDialog(job, m_desktop);
    m_dialogs.removeAll(nullptr);
    m_dialogs.append(dialog);
    emit dialogOpened(dialog);
    dialog->start();
}

QList<DownloadDialog *> WebCopy::dialogs() const
{
    QList<DownloadDialog *> open;
    for (const QPointer<DownloadDialog> &dialog : m_dialogs)
        if (dialog)
            open.append(dialog.data());
    return open;
}
