/*
 * Sets an application-wide wait cursor for each busy() signal of the followed datasets and takes
 * one off for each idle(), counting those still set.
 */
#include "dataviews/busycursor.h"

#include "data/dataset.h"
#include "data/tfdb.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor(Tfdb &fdb) : QObject(&fdb)
{
    setObjectName(QStringLiteral("FDGUIxWaitCursor1"));
    for (const Dataset *d : fdb.datasets())
        follow(*d);
}

BusyCursor::~BusyCursor()
{
    // Qt's stack of override cursors outlives this object, so cursors still set are taken off
    // here.
    while (m_shown > 0)
        idle();
}

void BusyCursor::follow(const Dataset &dataset)
{
    connect(&dataset, &Dataset::busy, this, &BusyCursor::busy);
    connect(&dataset, &Dataset::idle, this, &BusyCursor::idle);
}

void BusyCursor::busy()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // Counted only when a cursor was really set, so idle() never restores one that is not
        // ours.
        ++m_shown;
    }
}

void BusyCursor::idle()
{
    // Calls nest: each idle() ends the innermost busy().
    if (m_shown > 0) {
        QGuiApplication::restoreOverrideCursor();
        --m_shown;
    }
}
