#pragma once

#include <QWidget>

class Desktop;

// Content page 6 (TabSheet9): folders of the download folder and their files.
class DownloadsPage : public QWidget
{
    Q_OBJECT
public:
    DownloadsPage(Desktop &desktop, const QString &appDir, QWidget *parent = nullptr);

    // "Moje dokumenty": list the download folder itself and rebuild the tree.
    void showDownloadFolder();
};
