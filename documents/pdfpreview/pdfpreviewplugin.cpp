/*
 * Opens a PDF, turns a load error into a Polish message, and otherwise renders pages from the
 * first on, up to the requested count or the document's end.
 */
#include "documents/pdfpreview/pdfpreviewplugin.h"

#include <QPdfDocument>

// `error` must not be null; it is written on failure only and otherwise left as it was.
QList<QImage> PdfPreviewPlugin::firstPages(const QString &path, int width, int pages, QString *error)
{
    QPdfDocument document;
    document.load(path);
    QList<QImage> images;
    switch (document.error()) {
    case QPdfDocument::Error::None:
        break;
    case QPdfDocument::Error::IncorrectPassword:
        *error = QStringLiteral("Plik jest zabezpieczony hasłem.");
        return images;
    case QPdfDocument::Error::FileNotFound:
        *error = QStringLiteral("Pliku nie ma już na dysku.");
        return images;
    default:
        *error = QStringLiteral("Pliku nie można odczytać: jest uszkodzony albo nie jest plikiem PDF.");
        return images;
    }
    const int count = std::min(pages, document.pageCount());
    for (int page = 0; page < count; ++page) {
        const QSizeF points = document.pagePointSize(page);
        // Skipped, since the height below is divided by this width.
        if (points.width() <= 0)
            continue;
        // Keeps the page's proportions: 595 x 842 points at width 600 gives int(600 * 842 / 595) =
        // 849 pixels.
        const QSize size(width, int(width * points.height() / points.width()));
        QImage image = document.render(page, size);
        if (!image.isNull())
            images.append(image);
    }
    if (images.isEmpty())
        *error = QStringLiteral("Plik nie ma stron do pokazania.");
    return images;
}
