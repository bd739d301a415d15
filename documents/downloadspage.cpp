#include "documents/downloadspage.h"

DownloadsPage::DownloadsPage(Desktop &, const QString &, QWidget *parent) : QWidget(parent) {}

void DownloadsPage::showDownloadFolder() {}
