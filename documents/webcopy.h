#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class Desktop;

// The download component WebCopy1: fetches one address into a target folder in
// the background, each download under its own progress dialog.
class WebCopy : public QObject
{
    Q_OBJECT
public:
    explicit WebCopy(Desktop &desktop, QObject *parent = nullptr);

    // Replaces the request list by this one request and starts it; returns at once.
    void download(const QUrl &address, const QString &targetFolder);

private:
    Desktop &m_desktop;
};
