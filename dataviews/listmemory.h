#pragma once

#include "dataviews/rememberedlayout.h"

#include <QHash>
#include <functional>

class QAbstractItemView;
class QHeaderView;

// A list's columns as the user left them: the widths set by hand, the order
// of the columns and, where the titles sort the list, the column sorted by and
// its direction. Kept under "Listy/…" (RememberedLayout). A stored layout
// holds the list's column titles and fits only a list with the same ones.
class ListMemory : public RememberedLayout
{
    Q_OBJECT
public:
    // The widths the user set by hand, by column. A view that keeps them
    // itself (the data grid fits the other columns around them) passes its
    // own; otherwise this keeps them, and puts them back whenever the list's
    // rows change, however the list sized its columns meanwhile.
    struct HandWidths
    {
        std::function<QHash<int, int>()> get;
        std::function<void(const QHash<int, int> &)> set;
    };

    ListMemory(QAbstractItemView *view, QHeaderView *header, HandWidths handWidths = {});

protected:
    QString state() const override;
    bool restore(const QString &state) override;
    void afterRead() override;
    void buttonPressed() override { m_pressed = true; }
    void buttonReleased() override;

private:
    QStringList titles() const;
    QHash<int, int> handWidths() const;
    void setHandWidths(const QHash<int, int> &widths);
    void putBackWidthsSoon();
    void putBackWidths();

    QAbstractItemView *m_view;
    QHeaderView *m_header;
    HandWidths m_external;
    QHash<int, int> m_widths; // when the view keeps none itself
    bool m_pressed = false;
    bool m_putBackQueued = false;
    bool m_puttingBack = false;
};
