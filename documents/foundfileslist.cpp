#include "documents/foundfileslist.h"

#include "dataviews/gridprinter.h"
#include "dataviews/listmemory.h"
#include "documents/filetypeicons.h"

#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace {

// The order must match the header labels set in the constructor.
enum Column { NameColumn, FolderColumn, DateColumn, ContextColumn };

// Draws the context line with the phrase in bold on a light mark.
class ContextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the line in three pieces, before, phrase and after, because one drawText() call
    // cannot mix fonts.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int start = index.data(FoundFilesList::MarkStartRole).toInt();
        const int length = index.data(FoundFilesList::MarkLengthRole).toInt();
        // Rows found by name have no mark roles, so the missing data reads as 0 and they are
        // painted the ordinary way.
        if (length <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text removed, the style still paints background, selection and focus; the text
        // is then drawn by hand on top.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const QRect area = opt.rect.adjusted(4, 0, -4, 0);
        painter->save();
        painter->setClipRect(area);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QFont bold = opt.font;
        bold.setBold(true);
        const QString before = text.left(start), marked = text.mid(start, length), after = text.mid(start + length);
        // The phrase is wider in bold, so it is measured with its own metrics; otherwise the text
        // after it would overlap.
        const QFontMetrics plainMetrics(opt.font), boldMetrics(bold);
        const int beforeWidth = plainMetrics.horizontalAdvance(before);
        const int markedWidth = boldMetrics.horizontalAdvance(marked);
        // A phrase far along its line would be cut off: the line slides left
        // until the phrase stands in the middle of the column.
        const int shift = beforeWidth + markedWidth > area.width()
                              ? std::max(0, beforeWidth + markedWidth / 2 - area.width() / 2)
                              : 0;
        // With a column 200 wide, 300 before the phrase and a phrase of 60, the shift is 300 + 30
        // - 100 = 230. The phrase then runs from 70 to 130, centred on 100. A line whose phrase
        // ends within the column is not shifted.
        int x = area.left() - shift;
        // Each call moves x on by the width of its part, so the three calls below must stay in
        // reading order. On a selected row the yellow mark is left out, so that the highlighted
        // text colour stays readable.
        const auto draw = [&](const QString &part, const QFont &font, int width, bool mark) {
            if (mark && !selected)
                painter->fillRect(QRect(x, area.top() + 1, width, area.height() - 2), QColor(255, 236, 140));
            painter->setFont(font);
            painter->drawText(QRect(x, area.top(), width + 1, area.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                              part);
            x += width;
        };
        draw(before, opt.font, beforeWidth, false);
        draw(marked, bold, markedWidth, true);
        draw(after, opt.font, plainMetrics.horizontalAdvance(after), false);
        // Something has been cut off on the left. The dots get their own background, painted after
        // the text so that it covers the letters beneath.
        if (shift > 0) {
            const QString dots = QStringLiteral("…");
            const QRect cut(area.left(), area.top(), plainMetrics.horizontalAdvance(dots) + 2, area.height());
            painter->fillRect(cut, selected ? opt.palette.highlight() : opt.palette.base());
            painter->setFont(opt.font);
            painter->drawText(cut, Qt::AlignVCenter | Qt::AlignLeft, dots);
        }
        // Undoes the clipping, pen and font, since the view goes on using the same painter for
        // other cells.
        painter->restore();
    }
};

}

FoundFilesList::FoundFilesList(const QString &downloadFolder, QWidget *parent)
    : QTreeWidget(parent), m_root(QDir::cleanPath(downloadFolder))
{
    setObjectName(QStringLiteral("FoundFiles"));
    setAccessibleName(QStringLiteral("Wyniki wyszukiwania w treści"));
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Folder"), QStringLiteral("Data"),
                     QStringLiteral("Fragment")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setItemDelegateForColumn(ContextColumn, new ContextDelegate(this));
    header()->setStretchLastSection(true);
    setColumnWidth(NameColumn, 210);
    setColumnWidth(FolderColumn, 140);
    setColumnWidth(DateColumn, 110);
    setTextElideMode(Qt::ElideMiddle);
    new ListMemory(this, header());
    gridprinter::addPrintCommand(this);

    connect(this, &QTreeWidget::itemDoubleClicked, this, &FoundFilesList::requestOpen);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, &FoundFilesList::requestOpen);
    }
    // A click on the current row that was not selected changes the selection alone.
    const auto report = [this] {
        const QString path = selectedPath();
        if (path != m_reported) {
            m_reported = path;
            emit selectedPathChanged(path);
        }
    };
    connect(this, &QTreeWidget::currentItemChanged, this, report);
    connect(this, &QTreeWidget::itemSelectionChanged, this, report);
}

// Explains why just the name matched. For an indexed file the text was searched without a match,
// so the general sentence at the end applies.
QString FoundFilesList::noteFor(const contentsearch::Hit &hit)
{
    switch (hit.state) {
    case FileState::NameOnly:
        return QStringLiteral("Stary format pliku: znaleziony po nazwie, treść nie jest przeszukiwana");
    case FileState::Unreadable:
        return QStringLiteral("Nieczytelny (uszkodzony lub zablokowany): znaleziony po nazwie");
    case FileState::TooLarge:
        return QStringLiteral("Większy niż 50 MB, treść pominięta: znaleziony po nazwie");
    case FileState::NoReader:
        return QStringLiteral("Treść jeszcze nieprzeszukana: znaleziony po nazwie");
    case FileState::Indexed:
    case FileState::NotDocument:
        break;
    }
    return QStringLiteral("Znaleziony w nazwie pliku");
}

// Replaces the whole list. This name hides QWidget::show(), so making the widget visible through
// this class needs setVisible(true) or a qualified call.
void FoundFilesList::show(const contentsearch::Result &result)
{
    clear();
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QList<QTreeWidgetItem *> items;
    items.reserve(result.hits.size());
    for (const contentsearch::Hit &hit : result.hits) {
        // Hit paths are relative and separated by "/". "2024/maj/a.pdf" gives the name "a.pdf" and
        // the folder "2024/maj"; for "a.pdf" the index is -1, so the whole string is the name and
        // the folder is shown as "(Pobrane)".
        const qsizetype slash = hit.path.lastIndexOf(QLatin1Char('/'));
        const QString name = hit.path.mid(slash + 1);
        const QString folder = slash < 0 ? QString() : QDir::toNativeSeparators(hit.path.left(slash));
        auto *item = new QTreeWidgetItem;
        item->setIcon(NameColumn, filetypeicons::forFile(name));
        item->setText(NameColumn, name);
        item->setData(NameColumn, PathRole, m_root + QLatin1Char('/') + hit.path);
        item->setText(FolderColumn, folder.isEmpty() ? QStringLiteral("(Pobrane)") : folder);
        item->setText(DateColumn, polish.toString(hit.modified, QStringLiteral("dd.MM.yyyy HH:mm")));
        if (hit.inText) {
            item->setText(ContextColumn, hit.context);
            // Start and length count characters in the context string, as the delegate cuts the
            // displayed text with them. Changing the text set above would move the mark.
            item->setData(ContextColumn, MarkStartRole, hit.markStart);
            item->setData(ContextColumn, MarkLengthRole, hit.markLength);
        } else {
            item->setText(ContextColumn, noteFor(hit));
            item->setForeground(ContextColumn, palette().brush(QPalette::PlaceholderText));
        }
        // The column may cut the line off, so the tooltip carries the whole text.
        item->setToolTip(ContextColumn, item->text(ContextColumn));
        items.append(item);
    }
    // The items were created without a parent; the tree takes ownership here, in one insertion
    // instead of one per row.
    addTopLevelItems(items);
}

// The current row can be unselected, in which case the result is empty.
QString FoundFilesList::selectedPath() const
{
    const QTreeWidgetItem *item = currentItem();
    return item && item->isSelected() ? item->data(NameColumn, PathRole).toString() : QString();
}

// Serves double-clicks and both keys. It opens the selected row and ignores the item the
// double-click signal carries; without a selection nothing is emitted.
void FoundFilesList::requestOpen()
{
    const QString path = selectedPath();
    if (!path.isEmpty())
        emit openRequested(path);
}
