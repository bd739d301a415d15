#pragma once

#include <QObject>
#include <QString>

class DownloadTarget;

// How the bytes of one transfer arrive: over libcurl from the server itself,
// or through a web page's own session. A transport writes into the target it
// is given and reports on the GUI thread; the job that owns it decides what
// the transfer's end means.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Begins the transfer into `target`, which stays the transport's until
    // the end is reported (or cancel() returns).
    virtual void start(DownloadTarget &target) = 0;

    // Stops the transfer and discards what it wrote; on return the target is
    // the job's again and no signal of this transfer follows. False when the
    // file was already complete in its place: the transfer ended before it
    // could be stopped.
    virtual bool cancel() = 0;

signals:
    // Bytes of the body received so far; total is -1 while unknown. Also
    // sent (with the same figures) when the head of an answer arrives.
    void progressed(qint64 received, qint64 total);
    // completed: the file is in its place. Otherwise `failure` says why, in
    // Polish, and nothing of the transfer is left on disk.
    void finished(bool completed, const QString &failure);
};
