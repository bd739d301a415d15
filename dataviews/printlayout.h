#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QPaintDevice;

// The pages of a list's printout, laid out on a paint device in its pixels:
// on every page the title, the column titles, as many rows as fit and at the
// bottom "Strona N z M". The columns stand in their on-screen order, each as
// wide as on screen in proportion, together as wide as the page; a long
// value wraps within its column, and a row never splits across pages.
class PrintLayout
{
public:
    struct Column
    {
        int logical; // the view's column
        QString title;
        qreal x;
        qreal width;
    };
    struct Page
    {
        int firstRow;
        int endRow; // one past the last
    };

    // What `view` shows (listcontents), with `title` over it.
    static PrintLayout of(const QAbstractItemView *view, const QString &title, QPaintDevice *device);

    QString footer(int page) const;

    QString title;
    QRectF area;
    QFont titleFont, headFont, cellFont, footFont;
    qreal padding = 0;
    qreal titleHeight = 0, headHeight = 0, footHeight = 0;
    QList<Column> columns;
    QList<QStringList> rows; // the cells of each row, in the order of `columns`
    QList<qreal> rowHeights;
    QList<Page> pages;

private:
    qreal textHeight(const QFont &font, const QString &text, qreal width, QPaintDevice *device) const;
};
