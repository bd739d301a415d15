#pragma once

// Shared by the program's start-up child and the bare anchor (header only, so
// the anchor links nothing but Qt Widgets). The parent passes its monotonic
// clock at spawn; the child prints the time from then to the moment its main
// window has received its first paint event and that paint pass has finished.
// Given a grid's objectName, the paint that counts is the first one of that
// grid's rows (its viewport), and the rows its model held then are printed too.
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace firstpaint {

// CPU time of the whole process (every thread) so far.
inline long long processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Probe : public QObject
{
public:
    // Installed before the main window exists: a paint may arrive during show().
    explicit Probe(long long startNs, QString gridName = {}) : m_start(startNs), m_grid(std::move(gridName))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() && counts(watched)) {
            m_seen = true;
            const auto *grid = qobject_cast<QAbstractItemView *>(watched->parent());
            const int rows = grid && grid->model() ? grid->model()->rowCount() : -1;
            // Queued: it runs once the whole paint pass (every widget, then the flush) is done.
            QTimer::singleShot(0, qApp, [this, rows] {
                std::printf("firstpaint %lld cpu %lld rows %d\n", nowNs() - m_start, processCpuNs(), rows);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool counts(QObject *watched) const
    {
        if (m_grid.isEmpty())
            return qobject_cast<QMainWindow *>(static_cast<QWidget *>(watched)->window()) != nullptr;
        const auto *grid = qobject_cast<QAbstractItemView *>(watched->parent());
        return grid && grid->objectName() == m_grid && grid->viewport() == watched;
    }

    long long m_start;
    QString m_grid;
    bool m_seen = false;
};

} // namespace firstpaint
