#pragma once

#include "platform/desktop.h"

#include <QStringList>

// Records every request to the desktop instead of carrying it out.
class RecordingDesktop : public Desktop
{
public:
    struct Request
    {
        QString kind; // "file", "folder", "url", "program"
        QString target;
    };

    void openFile(const QString &path, QWidget *) override { requests.append({QStringLiteral("file"), path}); }
    void openFolder(const QString &path) override { requests.append({QStringLiteral("folder"), path}); }
    void openUrl(const QUrl &url) override { requests.append({QStringLiteral("url"), url.toString()}); }
    void startProgram(const QString &path) override { requests.append({QStringLiteral("program"), path}); }

    QStringList targets(const QString &kind) const
    {
        QStringList out;
        for (const Request &r : requests)
            if (r.kind == kind)
                out << r.target;
        return out;
    }

    QList<Request> requests;
};
