#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// A download a web page started, performed by the web engine itself so that
// it keeps the page's session (login cookies, a submitted form). The engine
// side implements it in the web module; the program decides where the bytes
// go and shows the progress. Every call and callback is on the GUI thread.
class PageDownload
{
public:
    enum class Failure { None, File, Network, Server, Unauthorized, Other };

    // Set by the program before accept(); called as the engine reports.
    std::function<void()> progressed;
    std::function<void(bool completed, PageDownload::Failure failure)> finished;

    virtual ~PageDownload() = default; // a download still running is cancelled

    virtual QUrl url() const = 0;
    // The name the server suggests (Content-Disposition, else the address);
    // not yet checked, it comes from outside.
    virtual QString suggestedFileName() const = 0;
    // Must be called at once, in the call that handed the download over: the
    // engine writes the body to `path` (no file there yet).
    virtual void accept(const QString &path) = 0;
    virtual void cancel() = 0;
    virtual qint64 receivedBytes() const = 0;
    // -1 while the length is unknown.
    virtual qint64 totalBytes() const = 0;
};
