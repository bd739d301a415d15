#pragma once

#include "documents/pdfpreviewmodule.h"

#include <QObject>

// The preview module's entry: pages of a PDF drawn by the PDF library.
class PdfPreviewPlugin : public QObject, public PdfPreviewModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PdfPreviewModule_iid)
    Q_INTERFACES(PdfPreviewModule)
public:
    QList<QImage> firstPages(const QString &path, int width, int pages, QString *error) override;
};
