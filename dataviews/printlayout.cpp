#include "dataviews/printlayout.h"

#include "dataviews/listcontents.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintDevice>
#include <QTextLayout>

namespace {

// Points, as a printed list reads well.
constexpr int kTitlePoints = 13;
constexpr int kCellPoints = 9;
constexpr int kFootPoints = 8;

QFont sized(const QFont &base, int points, bool bold, QPaintDevice *device)
{
    QFont font(base, device);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Line breaks kept as line breaks when the text is laid out in a cell.
QString cellText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

} // namespace

qreal PrintLayout::textHeight(const QFont &font, const QString &text, qreal width, QPaintDevice *device) const
{
    const QFontMetricsF metrics(font, device);
    if (!text.contains(QChar::LineSeparator) && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return std::max(height, metrics.height());
}

PrintLayout PrintLayout::of(const QAbstractItemView *view, const QString &title, QPaintDevice *device)
{
    PrintLayout p;
    p.title = title;
    p.area = QRectF(0, 0, device->width(), device->height());
    p.titleFont = sized(view->font(), kTitlePoints, true, device);
    p.headFont = sized(view->font(), kCellPoints, true, device);
    p.cellFont = sized(view->font(), kCellPoints, false, device);
    p.footFont = sized(view->font(), kFootPoints, false, device);
    p.padding = device->logicalDpiX() / 40.0;
    if (!title.isEmpty())
        p.titleHeight = QFontMetricsF(p.titleFont, device).height() * 1.8;
    p.footHeight = QFontMetricsF(p.footFont, device).height() * 2.2;

    // Widths in proportion to the screen's, filling the page's width.
    const QList<int> shown = listcontents::shownColumns(view);
    const QHeaderView *header = listcontents::columnTitles(view);
    QList<qreal> screen;
    qreal screenTotal = 0;
    for (int logical : shown) {
        screen << qreal(std::max(1, header ? header->sectionSize(logical) : 1));
        screenTotal += screen.last();
    }
    qreal x = p.area.left();
    for (int i = 0; i < shown.size(); ++i) {
        const qreal width = p.area.width() * screen[i] / screenTotal;
        p.columns.append({shown[i], cellText(listcontents::title(view, shown[i])), x, width});
        x += width;
    }

    if (listcontents::hasTitles(view)) {
        for (const Column &c : std::as_const(p.columns))
            p.headHeight = std::max(p.headHeight, p.textHeight(p.headFont, c.title, c.width - 2 * p.padding, device));
        p.headHeight += 2 * p.padding;
    }
    const qreal body = std::max(1.0, p.area.height() - p.titleHeight - p.headHeight - p.footHeight);

    const QList<int> rows = listcontents::shownRows(view);
    p.rows.reserve(rows.size());
    p.rowHeights.reserve(rows.size());
    for (int row : rows) {
        QStringList cells;
        qreal height = 0;
        for (const Column &c : std::as_const(p.columns)) {
            cells << cellText(listcontents::text(view, row, c.logical));
            height = std::max(height, p.textHeight(p.cellFont, cells.last(), c.width - 2 * p.padding, device));
        }
        p.rows.append(cells);
        // A value longer than a page is cut at the page's end.
        p.rowHeights.append(std::min(height + 2 * p.padding, body));
    }

    int first = 0;
    qreal used = 0;
    for (int r = 0; r < p.rowHeights.size(); ++r) {
        if (r > first && used + p.rowHeights[r] > body) {
            p.pages.append({first, r});
            first = r;
            used = 0;
        }
        used += p.rowHeights[r];
    }
    p.pages.append({first, int(p.rowHeights.size())});
    return p;
}

QString PrintLayout::footer(int page) const
{
    return QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages.size());
}
