#pragma once

#include "documents/pagedownload.h"
#include "documents/transport.h"

#include <memory>

// A download a web page started, performed by the engine in the page's
// session (login cookies, a submitted form) into a hidden file beside the
// target, which is renamed into place when the engine reports it complete.
// Everything here runs on the GUI thread, as the engine reports there.
class PageTransport : public Transport
{
    Q_OBJECT
public:
    // baseName: the safe form of the server's suggested name, numbered again
    // if the name is taken when the file is put in place.
    PageTransport(std::unique_ptr<PageDownload> download, const QString &baseName, QObject *parent = nullptr);
    ~PageTransport() override;

    void start(DownloadTarget &target) override;
    bool cancel() override;

private:
    void engineProgressed();
    void engineFinished(bool completed, PageDownload::Failure failure);

    std::unique_ptr<PageDownload> m_download;
    QString m_baseName;
    DownloadTarget *m_target = nullptr;
    bool m_running = false;
};
