// Start-up time of the program (main window shown, every dataset open, the
// web view not yet created) against a bare QMainWindow program, both started as
// fresh processes. Prints the ratio; the goal is at most 1.5x.
//
//   bench_startup [runs]          drives the measurement
//   bench_startup --bare          one bare start (internal)
//   bench_startup --full <dir>    one full start on the databases in <dir> (internal)
#include "app/application.h"
#include "app/forms.h"
#include "app/theme.h"
#include "data/tfdb.h"
#include "extras/webpage.h"
#include "platform/desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int bareStart(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.resize(941, 574);
    w.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

int fullStart(int argc, char **argv, const QString &dir)
{
    // With BENCH_PHASES set, the time of each start-up phase goes to stderr.
    const bool phases = qEnvironmentVariableIsSet("BENCH_PHASES");
    QElapsedTimer t;
    t.start();
    auto phase = [&](const char *name) {
        if (phases)
            std::fprintf(stderr, "%-12s %6.1f ms\n", name, t.nsecsElapsed() / 1e6);
        t.restart();
    };
    Application app(argc, argv);
    phase("application");
    theme::applySilver(app);
    phase("theme");
    app.loadPolish();
    phase("translation");
    SystemDesktop desktop;
    QDir::setCurrent(dir);
    auto forms = createForms(desktop, dir, QStringLiteral("SELDAR 2015 - DEDORADIZ"));
    phase("windows");
    forms->gl->show();
    phase("show");
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int rc = app.exec();
    phase("first paint");
    if (!forms->fdb->adurlopy.isOpen() || forms->gl->webPage->WebBrowser1)
        return 2; // not a fair measurement
    return rc;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeRun(const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "run %s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "--bare")
        return bareStart(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--full")
        return fullStart(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(3, atoi(argv[1])) : 9;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // One full start first lays down the database files, as an installed copy has them.
    timeRun({QStringLiteral("--full"), dir.path()});

    std::vector<double> bare, full;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeRun({QStringLiteral("--bare")}));
        full.push_back(timeRun({QStringLiteral("--full"), dir.path()}));
    }
    const double b = median(bare), f = median(full);
    std::printf("start-up, median of %d runs: bare QMainWindow %.1f ms, program %.1f ms, ratio %.2fx (goal <= 1.5x)\n",
                runs, b, f, f / b);
    return 0;
}
