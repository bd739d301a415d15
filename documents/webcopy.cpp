#include "documents/webcopy.h"

WebCopy::WebCopy(Desktop &desktop, QObject *parent) : QObject(parent), m_desktop(desktop) {}

void WebCopy::download(const QUrl &, const QString &) {}
