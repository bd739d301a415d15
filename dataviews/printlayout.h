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
// bottom "Strona N z M". The columns stand in their on-screen order and fill
// the page's width: each as wide as its values need when they all fit,
// shares of the rest in proportion; when they do not, the widest give way
// first, never narrower than the longest word of their title, and a long
// value wraps within its column. A row never splits across pages.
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
    // How wide the columns would be with every value on one line, in the device's pixels.
    static qreal unwrappedWidth(const QAbstractItemView *view, QPaintDevice *device);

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
    PrintLayout(const QAbstractItemView *view, const QString &title, QPaintDevice *device);
    void measureColumns(QList<qreal> &unwrapped, QList<qreal> &narrowest) const;
    void fitColumns();
    void breakPages();
    qreal textHeight(const QFont &font, const QString &text, qreal width) const;

    QPaintDevice *m_device;
    bool m_titled = false; // a row of column titles heads each page
};
