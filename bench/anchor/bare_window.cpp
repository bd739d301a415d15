// The start-up anchor: a bare program that links only Qt Widgets and shows a
// maximised QMainWindow. Started by bench_startup with its spawn time.
#include "bench/firstpaint.h"

#include <QMainWindow>
#include <QScreen>

int main(int argc, char **argv)
{
    const long long start = argc >= 2 ? atoll(argv[1]) : firstpaint::nowNs();
    QApplication app(argc, argv);
    firstpaint::Probe probe(start);
    QMainWindow w;
    w.setGeometry(w.screen()->availableGeometry());
    w.showMaximized();
    return app.exec();
}
