#include "dataviews/gridprinter.h"

#include "dataviews/gridexport.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>
#include <QTextDocument>

namespace gridprinter {

QString html(const QTableView *grid, const QString &title)
{
    const QAbstractItemModel *model = grid->model();
    const QList<int> columns = GridExport::shownColumns(grid);

    QString page;
    page += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    page += QStringLiteral("<h2>%1</h2>").arg(title.toHtmlEscaped());
    page += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><thead><tr>");
    for (int c : columns)
        page += QStringLiteral("<th align=\"left\">%1</th>")
                    .arg(model->headerData(c, Qt::Horizontal).toString().toHtmlEscaped());
    page += QStringLiteral("</tr></thead><tbody>");
    for (int r = 0; r < model->rowCount(); ++r) {
        if (grid->isRowHidden(r))
            continue;
        page += QStringLiteral("<tr>");
        for (int c : columns)
            page += QStringLiteral("<td>%1</td>")
                        .arg(model->index(r, c).data(Qt::DisplayRole).toString().toHtmlEscaped());
        page += QStringLiteral("</tr>");
    }
    page += QStringLiteral("</tbody></table></body></html>");
    return page;
}

namespace {

void render(const QTableView *grid, const QString &title, QPrinter *printer)
{
    QTextDocument document;
    document.setHtml(html(grid, title));
    document.print(printer);
}

} // namespace

void preview(QTableView *grid, const QString &title, QWidget *parent)
{
    if (!grid || !grid->model())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [grid, title](QPrinter *p) { render(grid, title, p); });
    dialog.exec();
}

bool toPdf(QTableView *grid, const QString &title, const QString &pdfPath)
{
    if (!grid || !grid->model())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    // QPrinter reports no error for an unwritable path, so the result is judged
    // by the file; a stale copy must not pass for a fresh one.
    QFile::remove(pdfPath);
    printer.setDocName(title);
    render(grid, title, &printer);
    const QFileInfo written(pdfPath);
    return written.exists() && written.size() > 0;
}

}
