#pragma once

#include "platform/desktop.h"

#include <QStringList>

// Records every request to the desktop instead of carrying it out. After
// failWith() every request is still recorded but refused with that reason.
class RecordingDesktop : public Desktop
{
public:
    struct Request
    {
        QString kind; // "file", "folder", "url", "program"
        QString target;
    };

    DesktopResult openFile(const QString &path, QWidget *) override { return record(QStringLiteral("file"), path); }
    DesktopResult openFolder(const QString &path) override { return record(QStringLiteral("folder"), path); }
    DesktopResult openUrl(const QUrl &url) override { return record(QStringLiteral("url"), url.toString()); }
    DesktopResult startProgram(const QString &path) override { return record(QStringLiteral("program"), path); }

    // An empty reason makes requests succeed again.
    void failWith(const QString &reason) { m_failure = reason; }

    QStringList targets(const QString &kind) const
    {
        QStringList out;
        for (const Request &r : requests)
            if (r.kind == kind)
                out << r.target;
        return out;
    }

    QList<Request> requests;

private:
    DesktopResult record(const QString &kind, const QString &target)
    {
        requests.append({kind, target});
        return m_failure.isEmpty() ? DesktopResult::done() : DesktopResult::failed(m_failure);
    }

    QString m_failure;
};
