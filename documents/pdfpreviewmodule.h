#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QtPlugin>

// What the program asks of the separately built PDF preview module, which
// alone links the PDF library. The preview pane loads it the first time it
// shows a PDF, so that neither start-up nor users who never preview pay for it.
class PdfPreviewModule
{
public:
    virtual ~PdfPreviewModule() = default;
    // The first `pages` pages of the file, each drawn `width` pixels wide.
    // Empty, with a Polish reason in `error`, when the file cannot be shown.
    virtual QList<QImage> firstPages(const QString &path, int width, int pages, QString *error) = 0;
};

#define PdfPreviewModule_iid "pl.biuro.PdfPreviewModule/1.0"
Q_DECLARE_INTERFACE(PdfPreviewModule, PdfPreviewModule_iid)
