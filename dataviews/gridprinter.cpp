/*
 * Paints a list page by page on a QPrinter, for a preview dialog or a PDF file. Both routes read
 * the rows, let setUpPage() choose the orientation and then have print() do the painting.
 * PrintLayout works out the columns, row heights and page breaks beforehand, and paintPage() only
 * draws from it. As the layout is measured against the printer, the page must be set up before
 * print() runs.
 */
#include "dataviews/gridprinter.h"

#include "dataviews/datasetmodel.h"
#include "dataviews/errorbox.h"
#include "dataviews/printlayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace gridprinter {
namespace {

const QColor kTitleRowColour(232, 232, 232);

void paintCell(QPainter &painter, const QRectF &cell, const QString &text, const PrintLayout &layout)
{
    painter.drawRect(cell);
    const QRectF inside = cell.adjusted(layout.padding, layout.padding, -layout.padding, -layout.padding);
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // A word wider than the cell is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The clip keeps a text taller than its cell out of the row below. Saving and restoring the
    // painter confines the clip to this cell, so the next cell's border is drawn whole.
    painter.save();
    painter.setClipRect(inside);
    painter.drawText(inside, text, option);
    painter.restore();
}

void paintPage(QPainter &painter, const PrintLayout &layout, int page)
{
    // y runs down the page, and each part drawn moves it on by its own height. The title and the
    // column heads belong to the layout, not to a page, so they are repeated on every page; a
    // height of zero leaves the part out.
    qreal y = layout.area.top();
    if (layout.titleHeight > 0) {
        painter.setFont(layout.titleFont);
        painter.drawText(QRectF(layout.area.left(), y, layout.area.width(), layout.titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, layout.title);
        y += layout.titleHeight;
    }
    if (layout.headHeight > 0) {
        painter.setFont(layout.headFont);
        for (const PrintLayout::Column &c : layout.columns) {
            const QRectF cell(c.x, y, c.width, layout.headHeight);
            // The fill goes first, as it would otherwise cover the border and the text.
            painter.fillRect(cell, kTitleRowColour);
            paintCell(painter, cell, c.title, layout);
        }
        y += layout.headHeight;
    }
    painter.setFont(layout.cellFont);
    // endRow is exclusive: a page with firstRow 40 and endRow 80 paints rows 40 to 79.
    const PrintLayout::Page &rows = layout.pages.at(page);
    for (int r = rows.firstRow; r < rows.endRow; ++r) {
        const qreal height = layout.rowHeights.at(r);
        for (int c = 0; c < layout.columns.size(); ++c) {
            const PrintLayout::Column &column = layout.columns.at(c);
            paintCell(painter, QRectF(column.x, y, column.width, height), layout.rows.at(r).at(c), layout);
        }
        y += height;
    }
    // The footer is placed from the bottom of the area, not from y, so it sits at the same height
    // on a last page with few rows.
    painter.setFont(layout.footFont);
    painter.drawText(QRectF(layout.area.left(), layout.area.bottom() - layout.footHeight, layout.area.width(),
                            layout.footHeight),
                     Qt::AlignHCenter | Qt::AlignBottom, layout.footer(page));
}

// Every row of the list in memory, unless there are too many to print.
bool allRowsFit(QAbstractItemView *view, QWidget *parent)
{
    const DatasetModel *rows = DatasetModel::under(view->model());
    // Counted once before reading, so that a list already over the limit is not read further, and
    // again afterwards, as reading may have added rows. Exactly 10000 rows still pass; 10001 are
    // refused.
    const auto fits = [&] { return view->model()->rowCount(view->rootIndex()) <= kMostRows; };
    if (rows && fits())
        rows->readAllRows();
    if (fits())
        return true;
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QMessageBox::information(parent, QStringLiteral("Drukuj"),
                             QStringLiteral("Liczba wierszy na liście: %1 – to za dużo do wydruku (najwięcej %2).\n\n"
                                            "Zawęź listę, na przykład wybierając kategorię albo wyszukując "
                                            "dokumenty, i wydrukuj ją ponownie.")
                                 .arg(polish.toString(view->model()->rowCount(view->rootIndex())),
                                      polish.toString(kMostRows)));
    return false;
}

QString defaultTitle(const QAbstractItemView *view)
{
    return view->accessibleName().isEmpty() ? view->window()->windowTitle() : view->accessibleName();
}

} // namespace

void setUpPage(QPrinter &printer, const QAbstractItemView *view, const QString &title)
{
    printer.setDocName(title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    // Portrait is set before measuring, so that printer.width() below is the width of a standing
    // page. A list needing 5000 device units against a width of 4400 is then turned to landscape.
    printer.setPageOrientation(QPageLayout::Portrait);
    if (PrintLayout::unwrappedWidth(view, &printer) > printer.width())
        printer.setPageOrientation(QPageLayout::Landscape);
}

bool print(const QAbstractItemView *view, const QString &title, QPrinter *printer)
{
    const PrintLayout layout = PrintLayout::of(view, title, printer);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    QPen pen(Qt::black);
    // A line is 1/150 inch thick at any resolution: 8 units at 1200 dpi, 4 at 600.
    pen.setWidthF(printer->logicalDpiX() / 150.0);
    painter.setPen(pen);
    for (int page = 0; page < layout.pages.size(); ++page) {
        // begin() has already opened the first page, so a new one is started only before the
        // second and later pages; otherwise the printout would begin with a blank sheet.
        if (page > 0)
            printer->newPage();
        paintPage(painter, layout, page);
    }
    return painter.end();
}

void preview(QAbstractItemView *view, const QString &title, QWidget *parent)
{
    // The order matters: allRowsFit() uses the view and its model without checking them.
    if (!view || !view->model() || !allRowsFit(view, parent))
        return;
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer, view, title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PodgladWydruku"));
    dialog.setWindowTitle(title);
    // Large enough to read a page at once.
    if (const QScreen *screen = (parent ? parent->screen() : QGuiApplication::primaryScreen()))
        dialog.resize(screen->availableGeometry().size() * 4 / 5);
    // The dialog asks for painting again when its page settings change, for example the
    // orientation. print() therefore computes the layout anew each time, from the printer it is
    // handed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [view, title](QPrinter *p) { print(view, title, p); });
    // exec() returns only when the dialog is closed, so the local printer outlives its use there.
    dialog.exec();
}

bool toPdf(QAbstractItemView *view, const QString &title, const QString &pdfPath)
{
    if (!view || !view->model())
        return false;
    // Reading comes before the old file is removed below, so a DataError here goes to the caller
    // with that file still in place.
    if (const DatasetModel *rows = DatasetModel::under(view->model()))
        rows->readAllRows();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    setUpPage(printer, view, title);
    // QPrinter reports no error for an unwritable path, so the result is judged
    // by the file; a stale copy must not pass for a fresh one.
    QFile::remove(pdfPath);
    print(view, title, &printer);
    const QFileInfo written(pdfPath);
    return written.exists() && written.size() > 0;
}

QAction *addPrintCommand(QAbstractItemView *view, std::function<QString()> title)
{
    auto *action = new QAction(QStringLiteral("Drukuj…"), view);
    action->setObjectName(QStringLiteral("Drukuj"));
    action->setStatusTip(QStringLiteral("Pokazuje podgląd wydruku listy; z podglądu można ją wydrukować "
                                        "albo zapisać jako PDF"));
    // The title is asked for at each trigger, not when the command is added, so it follows later
    // changes. With the view as context, the connection ends when the view is destroyed.
    QObject::connect(action, &QAction::triggered, view, [view, title = std::move(title)] {
        errorbox::guard(view, [&] { preview(view, title ? title() : defaultTitle(view), view->window()); });
    });
    view->addAction(action);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    return action;
}

}
