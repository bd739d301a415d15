#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// Content page 5 (TabSheet6). The web view WebBrowser1 is created on the first
// navigation, not at start-up, so start-up stays fast.
class WebPage : public QWidget
{
    Q_OBJECT
public:
    explicit WebPage(QWidget *parent = nullptr);
    void navigate(const QUrl &address);
    QWebEngineView *WebBrowser1 = nullptr; // null until first used
};
