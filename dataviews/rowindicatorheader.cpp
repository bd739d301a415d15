/*
 * A vertical header that measures one blank section and reuses its size for the others, while
 * sections with text are measured each time.
 */
#include "dataviews/rowindicatorheader.h"

#include <QEvent>

RowIndicatorHeader::RowIndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // As the table view sets up its own row header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize RowIndicatorHeader::sectionSizeFromContents(int logicalIndex) const
{
    QAbstractItemModel *m = model();
    if (!m || !m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().isEmpty())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // Measured again when the sort indicator is switched on or off, as it can alter a section's
    // size.
    if (!m_blank.isValid() || m_blankWithSortIndicator != isSortIndicatorShown()) {
        m_blank = QHeaderView::sectionSizeFromContents(logicalIndex);
        m_blankWithSortIndicator = isSortIndicatorShown();
    }
    return m_blank;
}

void RowIndicatorHeader::changeEvent(QEvent *event)
{
    // An invalid size makes the next blank section be measured anew.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_blank = QSize();
    QHeaderView::changeEvent(event);
}
