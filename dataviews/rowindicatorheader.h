#pragma once

#include <QHeaderView>

// The grid's row indicator column: only the current row carries a mark, every
// other section is blank. The header sizes itself from up to two hundred
// sections whenever the rows are re-read; a blank section is measured once
// per font and style and that size reused for the rest.
class RowIndicatorHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit RowIndicatorHeader(QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    mutable QSize m_blank;
    mutable bool m_blankWithSortIndicator = false;
};
