// Start-up to the first paint of the main window: the program against a bare
// program that links only Qt Widgets and shows a maximised QMainWindow
// (bench_bare_window). Each sample is a fresh process; anchor and program run
// interleaved; both report the time from their spawn to the end of the first
// paint pass of their main window (a paint event seen by an event filter).
//
// A second comparison is the program against itself: the first paint of the
// catalogue grid's rows with a large catalogue (1,000,000 rows by default)
// against the first paint of the same grid with an empty catalogue.
//
//   bench_startup [runs] [catalogue rows]
//                                    offscreen, demo and empty databases; with a
//                                    display (xvfb-run) also on X, with and without
//                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; then the
//                                    catalogue grid, large against empty
//   bench_startup --full <dir> <t0>  one start of the program (internal)
//   bench_startup --full-grid <dir> <t0>  the same, to the first paint of the grid's rows
// With BENCH_CHILD=<another build of this program>, the program's starts run
// that build (an older version of the program, say) under this driver. A
// further row starts an edition that opens on a ribbon page with web links
// (BENCH_EDITION tells a child which), where start-up must not start the web
// engine; an older child would not know the variable, so that row is left out
// under BENCH_CHILD.
//
// Under a real X server with the accessibility bus running:
//   xvfb-run -a -s "-screen 0 1366x768x24" dbus-run-session -- bench/bench_startup 15
// With BENCH_PHASES set, the program's child prints its phases to stderr.
#include "app/application.h"
#include "app/startup.h"
#include "bench/firstpaint.h"
#include "bench/samplecatalogue.h"
#include "data/tfdb.h"
#include "extras/webpage.h"
#include "platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const char *const kEdition = "SELDAR 2015 - DEDORADIZ";
const char *const kWebLinksEdition = "SELDAR 2015 - DODATKI"; // opens on a page with web links

int fullStart(int argc, char **argv, const QString &dir, long long spawnNs, bool grid)
{
    const bool phases = qEnvironmentVariableIsSet("BENCH_PHASES");
    auto phase = [&](const char *name) {
        if (phases)
            std::fprintf(stderr, "%-22s %7.1f ms\n", name, (firstpaint::nowNs() - spawnNs) / 1e6);
    };
    phase("main");
    Application app(argc, argv);
    phase("application object");
    firstpaint::Probe probe(spawnNs, grid ? QStringLiteral("DBGrid2") : QString());
    SystemDesktop desktop;
    QDir::setCurrent(dir); // the category tree file is read from here
    const QString edition = qEnvironmentVariableIsSet("BENCH_EDITION") ? qEnvironmentVariable("BENCH_EDITION")
                                                                       : QString::fromLatin1(kEdition);
    auto forms = startup::showMainWindow(app, desktop, dir, edition);
    phase("shown");
    const int rc = app.exec();
    phase("first paint done");
    // Fair only if start-up did all its work and left the web engine alone
    // (the page that holds it is built only when the engine starts).
    if (!forms->fdb->adurlopy.isOpen() || forms->gl->findChild<WebPage *>())
        return 2;
    return rc;
}

struct Stats
{
    double median, min, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

struct Sample
{
    double wallMs = -1, cpuMs = -1;
    int rows = -1; // rows of the watched grid at its first paint
};

// One child started with its spawn time: its first-paint time and CPU time in ms.
Sample sample(const QString &program, QStringList args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    args << QString::number(firstpaint::nowNs());
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed (%d): %s\n", qPrintable(program), qPrintable(args.join(' ')),
                     p.exitCode(), p.readAllStandardError().constData());
        return {};
    }
    const QByteArray out = p.readAllStandardOutput();
    long long wall = 0, cpu = 0;
    int rows = -1;
    const int at = out.indexOf("firstpaint ");
    if (at < 0 || std::sscanf(out.constData() + at, "firstpaint %lld cpu %lld rows %d", &wall, &cpu, &rows) < 2)
        return {};
    return {wall / 1e6, cpu / 1e6, rows};
}

QString programChild()
{
    return qEnvironmentVariableIsSet("BENCH_CHILD") ? qEnvironmentVariable("BENCH_CHILD")
                                                    : QCoreApplication::applicationFilePath();
}

// The demo databases and tree files, as scripts/layout-demo.sh lays them out.
bool layDemo(const QString &dir)
{
    const QDir sample(QStringLiteral(BENCH_SAMPLE_DIR));
    for (const QString &name : sample.entryList({QStringLiteral("*.sql")})) {
        QFile f(sample.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray sql = "CREATE TABLE IF NOT EXISTS dokumenty (nazwa TEXT, patch TEXT);\n" + f.readAll();
        sqlite3 *db = nullptr;
        const QString path = dir + QLatin1Char('/') + QFileInfo(name).completeBaseName() + QStringLiteral(".db");
        sqlite3_open(path.toUtf8().constData(), &db);
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            return false;
    }
    for (const QString &name : sample.entryList({QStringLiteral("tree*.txt")}))
        QFile::copy(sample.filePath(name), dir + QLatin1Char('/') + name);
    return true;
}

void measure(const char *label, const QString &dir, const QProcessEnvironment &env, int runs)
{
    const QString self = programChild();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_window");
    const QStringList full{QStringLiteral("--full"), dir};
    // One start of each first, so both meet the same warm file cache.
    sample(bare, {}, env);
    sample(self, full, env);
    // Ratios of the pairs started next to each other.
    std::vector<double> b, f, ratio, cb, cf, cratio;
    for (int i = 0; i < runs; ++i) {
        const Sample sb = sample(bare, {}, env);
        const Sample sf = sample(self, full, env);
        if (sb.wallMs <= 0 || sf.wallMs <= 0)
            continue;
        b.push_back(sb.wallMs);
        f.push_back(sf.wallMs);
        ratio.push_back(sf.wallMs / sb.wallMs);
        cb.push_back(sb.cpuMs);
        cf.push_back(sf.cpuMs);
        cratio.push_back(sf.cpuMs / sb.cpuMs);
    }
    if (b.empty()) {
        std::printf("%-36s no successful run\n", label);
        return;
    }
    const Stats sb = stats(b), sf = stats(f), sr = stats(ratio), scb = stats(cb), scf = stats(cf), scr = stats(cratio);
    std::printf("%-36s bare %6.1f ms [%6.1f-%6.1f]  program %6.1f ms [%6.1f-%6.1f]  ratio %.2fx [%.2f-%.2f] (%zu runs)\n",
                label, sb.median, sb.min, sb.max, sf.median, sf.min, sf.max, sr.median, sr.min, sr.max, b.size());
    std::printf("%-36s CPU: bare %5.1f ms, program %5.1f ms (all threads), ratio %.2fx [%.2f-%.2f]\n", "",
                scb.median, scf.median, scr.median, scr.min, scr.max);
    std::fflush(stdout);
}

// The first paint of the catalogue grid's rows, the large catalogue in `large`
// against the empty one in `empty`, both the program, interleaved.
void measureCatalogue(const QString &empty, const QString &large, int rows, const QProcessEnvironment &env, int runs)
{
    const QString program = programChild();
    const auto start = [&](const QString &dir) {
        return sample(program, {QStringLiteral("--full-grid"), dir}, env);
    };
    start(empty);
    start(large);
    std::vector<double> e, l, ratio, ce, cl, cratio, shown;
    for (int i = 0; i < runs; ++i) {
        const Sample se = start(empty);
        const Sample sl = start(large);
        if (se.wallMs <= 0 || sl.wallMs <= 0)
            continue;
        e.push_back(se.wallMs);
        l.push_back(sl.wallMs);
        ratio.push_back(sl.wallMs / se.wallMs);
        ce.push_back(se.cpuMs);
        cl.push_back(sl.cpuMs);
        cratio.push_back(sl.cpuMs / se.cpuMs);
        shown.push_back(sl.rows);
    }
    if (e.empty()) {
        std::printf("catalogue grid: no successful run\n");
        return;
    }
    const Stats se = stats(e), sl = stats(l), sr = stats(ratio), sce = stats(ce), scl = stats(cl), scr = stats(cratio),
                ss = stats(shown);
    std::printf("first paint of the catalogue grid's rows, %d rows against an empty catalogue (offscreen)\n", rows);
    std::printf("  empty %6.1f ms [%6.1f-%6.1f]  %d rows %6.1f ms [%6.1f-%6.1f]  ratio %.2fx [%.2f-%.2f] (%zu runs)\n",
                se.median, se.min, se.max, rows, sl.median, sl.min, sl.max, sr.median, sr.min, sr.max, e.size());
    std::printf("  CPU to that paint: empty %.1f ms, %d rows %.1f ms, ratio %.2fx [%.2f-%.2f]; rows in the grid then "
                "%.0f [%.0f-%.0f]\n",
                sce.median, rows, scl.median, scr.median, scr.min, scr.max, ss.median, ss.min, ss.max);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && (QByteArray(argv[1]) == "--full" || QByteArray(argv[1]) == "--full-grid"))
        return fullStart(argc, argv, QString::fromLocal8Bit(argv[2]), atoll(argv[3]),
                         QByteArray(argv[1]) == "--full-grid");

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(3, atoi(argv[1])) : 11;
    const int catalogueRows = argc >= 3 ? std::max(1, atoi(argv[2])) : 1000000;

    QTemporaryDir demo, empty, large;
    if (!layDemo(demo.path())) {
        std::fprintf(stderr, "could not lay out the demo databases\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("BENCH_PHASES"));
    env.remove(QStringLiteral("BENCH_EDITION"));
    const bool display = env.contains(QStringLiteral("DISPLAY"));

    // A busy machine stretches every wall time; the figures say how busy it was.
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("machine load (1 min) %s on %d cores\n", loadavg.readAll().split(' ').value(0).constData(),
                    QThread::idealThreadCount());
    std::printf("start-up to the first paint of the main window, median [min-max]; goal <= 2.0x (<= 2.5x with accessibility)\n");
    QProcessEnvironment offscreen = env;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The first start of an empty directory creates the database files; measured starts find them.
    sample(programChild(), {QStringLiteral("--full"), empty.path()}, offscreen);
    sample(programChild(), {QStringLiteral("--full"), large.path()}, offscreen);
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(large.filePath(QStringLiteral("dedoradiz.db"))).constData(), &db);
        fillCatalogue(db, catalogueRows);
        sqlite3_close(db);
    }
    measure("offscreen, demo databases", demo.path(), offscreen, runs);
    measure("offscreen, empty databases", empty.path(), offscreen, runs);
    if (!qEnvironmentVariableIsSet("BENCH_CHILD")) {
        QProcessEnvironment webLinks = offscreen;
        webLinks.insert(QStringLiteral("BENCH_EDITION"), QString::fromLatin1(kWebLinksEdition));
        measure("offscreen, demo, opens on web links", demo.path(), webLinks, runs);
    }
    if (display) {
        QProcessEnvironment x = env;
        x.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        measure("X server, demo databases", demo.path(), x, runs);
        x.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        const bool bus = env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        measure(bus ? "X server, accessibility on, demo" : "X server, accessibility on (no bus!)", demo.path(), x,
                runs);
        measure(bus ? "X server, accessibility on, empty" : "X server, accessibility on, empty (no bus!)",
                empty.path(), x, runs);
    }
    std::printf("\n");
    measureCatalogue(empty.path(), large.path(), catalogueRows, offscreen, runs);
    return 0;
}
