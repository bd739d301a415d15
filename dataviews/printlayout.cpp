/*
 * Lays a list out for printing in steps that build on each other. The constructor copies the texts
 * and sets the fonts, fitColumns() gives each column its place and width, and breakPages()
 * measures the wrapped rows and divides them into pages. The order is fixed, because row heights
 * depend on column widths and those on the texts. unwrappedWidth() stops after measuring and needs
 * no pages.
 */
#include "dataviews/printlayout.h"

#include "dataviews/listcontents.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextLayout>

#include <numeric>

namespace {

// Points, as a printed list reads well.
constexpr int kTitlePoints = 13;
constexpr int kCellPoints = 9;
constexpr int kFootPoints = 8;

// The font is tied to the device, so its point size is turned into pixels at the device's
// resolution, not the screen's.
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
    // The pair goes first; replaced singly, its two characters would make two line breaks.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

qreal widestLine(const QFontMetricsF &metrics, const QString &text)
{
    qreal widest = 0;
    for (const QString &line : text.split(QChar::LineSeparator))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

qreal longestWord(const QFontMetricsF &metrics, const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    qreal widest = 0;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

} // namespace

PrintLayout::PrintLayout(const QAbstractItemView *view, const QString &title, QPaintDevice *device)
    : title(title), area(0, 0, device->width(), device->height()), m_device(device)
{
    titleFont = sized(view->font(), kTitlePoints, true, device);
    headFont = sized(view->font(), kCellPoints, true, device);
    cellFont = sized(view->font(), kCellPoints, false, device);
    footFont = sized(view->font(), kFootPoints, false, device);
    // A fortieth of an inch: 15 pixels at 600 dpi.
    padding = device->logicalDpiX() / 40.0;
    if (!title.isEmpty())
        titleHeight = QFontMetricsF(titleFont, device).height() * 1.8;
    footHeight = QFontMetricsF(footFont, device).height() * 2.2;

    m_titled = listcontents::hasTitles(view);
    // x and width stay 0 until fitColumns().
    for (int logical : listcontents::shownColumns(view))
        columns.append({logical, m_titled ? cellText(listcontents::title(view, logical)) : QString(), 0, 0});
    const QList<int> shownRows = listcontents::shownRows(view);
    rows.reserve(shownRows.size());
    for (int row : shownRows) {
        QStringList cells;
        cells.reserve(columns.size());
        // Cells follow the order of `columns`, so cells[c] belongs to columns[c] in all later
        // loops.
        for (const Column &c : std::as_const(columns))
            cells << cellText(listcontents::text(view, row, c.logical));
        rows.append(cells);
    }
}

void PrintLayout::measureColumns(QList<qreal> &unwrapped, QList<qreal> &narrowest) const
{
    const QFontMetricsF head(headFont, m_device), cell(cellFont, m_device);
    for (int c = 0; c < columns.size(); ++c) {
        qreal widest = widestLine(head, columns[c].title);
        for (const QStringList &cells : rows)
            widest = std::max(widest, widestLine(cell, cells[c]));
        unwrapped << widest + 2 * padding;
        // The smaller of the two, so that a column's lower bound never exceeds its unwrapped
        // width.
        narrowest << std::min(widest, longestWord(head, columns[c].title)) + 2 * padding;
    }
}

void PrintLayout::fitColumns()
{
    QList<qreal> unwrapped, narrowest;
    measureColumns(unwrapped, narrowest);
    const qreal page = area.width();
    const qreal total = std::accumulate(unwrapped.cbegin(), unwrapped.cend(), 0.0);
    QList<qreal> widths = unwrapped;
    // Spare room is shared in proportion: widths of 100 and 300 on a page of 800 become 200 and
    // 600. A total of 0 would divide by zero, so the columns then get equal shares.
    if (total <= page) {
        for (qreal &w : widths)
            w = total > 0 ? w * page / total : page / widths.size();
    } else {
        // The widest columns are cut to one width, as far as their titles'
        // words let them; what still does not fit shrinks all alike.
        const auto cutTo = [&](qreal cap) {
            qreal sum = 0;
            for (int c = 0; c < widths.size(); ++c) {
                widths[c] = std::max(narrowest[c], std::min(unwrapped[c], cap));
                sum += widths[c];
            }
            return sum;
        };
        // The sum never falls as the cap rises, so halving the interval closes in on the largest
        // cap that fits. Unwrapped widths of 100, 300 and 600 on a page of 700 lead to a cap of
        // 300, if the titles' words allow it.
        qreal low = 0, high = *std::max_element(unwrapped.cbegin(), unwrapped.cend());
        for (int step = 0; step < 40; ++step) {
            const qreal cap = (low + high) / 2;
            (cutTo(cap) > page ? high : low) = cap;
        }
        // Run once more because the loop's last trial may have left widths for a cap that was too
        // large.
        const qreal sum = cutTo(low);
        // Normally this only closes the tiny gap left by the halving. When the lower bounds alone
        // are too wide, say 1000 on a page of 800, every column shrinks to 0.8 of its width.
        for (qreal &w : widths)
            w *= page / sum;
    }
    qreal x = area.left();
    for (int c = 0; c < columns.size(); ++c) {
        columns[c].x = x;
        columns[c].width = widths[c];
        x += widths[c];
    }
}

qreal PrintLayout::textHeight(const QFont &font, const QString &text, qreal width) const
{
    const QFontMetricsF metrics(font, m_device);
    // Text that fits on one line skips the much slower QTextLayout.
    if (!text.contains(QChar::LineSeparator) && metrics.horizontalAdvance(text) <= width)
        return metrics.height();
    QTextLayout layout(text, font, m_device);
    QTextOption option;
    // A word wider than the column is broken inside, so it does not run into the next one.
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

void PrintLayout::breakPages()
{
    if (m_titled) {
        for (const Column &c : std::as_const(columns))
            headHeight = std::max(headHeight, textHeight(headFont, c.title, c.width - 2 * padding));
        headHeight += 2 * padding;
    }
    // Kept at 1 pixel or more even when the titles and footer take up the whole page.
    const qreal body = std::max(1.0, area.height() - titleHeight - headHeight - footHeight);
    rowHeights.reserve(rows.size());
    for (const QStringList &cells : std::as_const(rows)) {
        qreal height = 0;
        for (int c = 0; c < columns.size(); ++c)
            height = std::max(height, textHeight(cellFont, cells[c], columns[c].width - 2 * padding));
        // A value longer than a page is cut at the page's end.
        rowHeights.append(std::min(height + 2 * padding, body));
    }
    int first = 0;
    qreal used = 0;
    for (int r = 0; r < rowHeights.size(); ++r) {
        // The test r > first lets each page take at least one row, so the loop always moves on.
        // Rows of 40, 40 and 40 in a body of 100 give the pages {0,2} and {2,3}.
        if (r > first && used + rowHeights[r] > body) {
            pages.append({first, r});
            first = r;
            used = 0;
        }
        used += rowHeights[r];
    }
    // Closes the last page. A list without rows still gets one page, {0,0}, which carries the
    // titles and footer.
    pages.append({first, int(rowHeights.size())});
}

PrintLayout PrintLayout::of(const QAbstractItemView *view, const QString &title, QPaintDevice *device)
{
    PrintLayout layout(view, title, device);
    layout.fitColumns();
    layout.breakPages();
    return layout;
}

qreal PrintLayout::unwrappedWidth(const QAbstractItemView *view, QPaintDevice *device)
{
    const PrintLayout layout(view, QString(), device);
    QList<qreal> unwrapped, narrowest;
    layout.measureColumns(unwrapped, narrowest);
    return std::accumulate(unwrapped.cbegin(), unwrapped.cend(), 0.0);
}

QString PrintLayout::footer(int page) const
{
    // `page` counts from 0, the printed number from 1.
    return QStringLiteral("Strona %1 z %2").arg(page + 1).arg(pages.size());
}
