/*
 * Drives list widgets with synthetic mouse input and prepares a database table for them to show.
 * The input helpers send their events to a header's viewport or a splitter handle, then process
 * the pending events, so what the input queued has been handled by the time they return.
 */
#include "tests/common/listtesting.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSplitter>
#include <QtTest>

namespace listtesting {

void clickTitle(QHeaderView *titles, int column)
{
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(column) + 8, titles->height() / 2));
    QCoreApplication::processEvents();
}

void dragColumn(QHeaderView *titles, int column, int width)
{
    QWidget *viewport = titles->viewport();
    // The press and release only mark a button as held; the new width comes from resizeSection()
    // between them, so (1, 1) need not touch the column's edge.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), viewport->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &press);
    titles->resizeSection(column, width);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), viewport->mapToGlobal(QPointF(1, 1)),
                        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &release);
    QCoreApplication::processEvents();
}

void dragSplitter(QSplitter *splitter, int dx)
{
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(dx, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    QCoreApplication::processEvents();
}

QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList out;
    // A null value turns into an empty string, so the list keeps one entry per row.
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, column).data().toString();
    return out;
}

Table::Table(const QString &createAndFill, const QString &table, Open open)
    : dataset(table, &connection, table), source(table, &dataset)
{
    // The order matters: parameters before the connection opens, and the table created before the
    // dataset reads it.
    connection.params() << QStringLiteral("DriverID=sqlite")
                        << QStringLiteral("Database=") + dir.filePath(QStringLiteral("lista.db"));
    connection.open();
    connection.exec(createAndFill);
    if (open == Open::Now)
        dataset.open();
}

}
