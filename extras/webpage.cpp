#include "extras/webpage.h"

WebPage::WebPage(QWidget *parent) : QWidget(parent) {}

void WebPage::navigate(const QUrl &) {}
