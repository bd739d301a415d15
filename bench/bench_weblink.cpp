// The first web link of a run, as a user meets it in an edition that shows the
// ribbon page "Dodatki": the user opens that page, then clicks "Tłumacz".
// Printed: the longest GUI-thread stall while the page opens (and the stalls
// over 50 and 100 ms then), the longest stall from the click until the page
// has loaded (goal <= 100 ms) with the GUI thread's CPU time in it, the time
// until content page 5 is painted, until the web view itself is painted and
// until the page is loaded; once with the
// click 1.5 s after the page opened, once 50 ms after (the engine still
// starting); and the peak memory (VmHWM) of a run that only opens the pages
// without web links. Each sample is a fresh process on an empty directory.
//
// With --anchor, the same scenarios run interleaved on a second build of this
// benchmark (built from an earlier commit of the program), and each figure is
// also printed as the ratio of this build's sample to the anchor's sample
// taken next to it.
//
//   bench_weblink [runs] [--anchor <bench_weblink of the base>]
//   bench_weblink --child <dir> <ready|quick|idle>     one run (internal)
//
// BIURO_WEB_PHASES=1 also prints the program's engine phases and each stall.
#include "app/application.h"
#include "app/startup.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int kSettleMs = 700;     // start-up done before the page is opened
constexpr int kReadyDelayMs = 1500; // a user's way from the tab to the button
constexpr int kQuickDelayMs = 50;   // a click while the engine is still starting
constexpr int kDodatki = 4;         // ribbon page with web links
const int kPagesWithoutLinks[] = {1, 2, 3, 5, 8};

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool phasesWanted()
{
    return qEnvironmentVariableIsSet("BIURO_WEB_PHASES");
}

// A fast heartbeat on the GUI thread: every gap between beats is a stall,
// kept with the moment it ended and the GUI thread's own CPU time in it (on a
// busy machine the wall time also holds waits for a CPU).
class StallMonitor : public QObject
{
    Q_OBJECT
public:
    struct Gap
    {
        qint64 end, length;
        double cpu;
    };
    QElapsedTimer clock;
    std::vector<Gap> gaps;
    qint64 openAt = -1, clickAt = -1, shown = -1, viewShown = -1, loaded = -1;

    void start()
    {
        clock.start();
        m_last = 0;
        m_lastCpu = threadCpuMs();
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(2);
        connect(&m_beat, &QTimer::timeout, this, [this] { beat(); });
        m_beat.start();
        qApp->installEventFilter(this);
    }
    void beat()
    {
        const qint64 now = clock.elapsed();
        const double cpu = threadCpuMs();
        if (now - m_last > 4)
            gaps.push_back({now, now - m_last, cpu - m_lastCpu});
        if (now - m_last > 10 && phasesWanted())
            std::fprintf(stderr, "stall %lld ms ending at %lld ms\n", now - m_last, now);
        m_last = now;
        m_lastCpu = cpu;
    }
    // The longest stall ending in [from, to), the number over 50 and 100 ms.
    void window(qint64 from, qint64 to, qint64 *longest, double *cpu, int *over50, int *over100) const
    {
        *longest = 0;
        *cpu = 0;
        *over50 = *over100 = 0;
        for (const Gap &g : gaps) {
            if (g.end < from || g.end >= to)
                continue;
            if (g.length > *longest) {
                *longest = g.length;
                *cpu = g.cpu;
            }
            *over50 += g.length > 50;
            *over100 += g.length > 100;
        }
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The page's bar and notice paint first; the view, which shows the
        // link, may come later.
        if (clickAt >= 0 && viewShown < 0 && event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (w->objectName() == QLatin1String("WebBrowser1") && viewShown < 0)
                    viewShown = clock.elapsed();
                if (w->objectName() == QLatin1String("TabSheet6")) {
                    if (shown < 0)
                        shown = clock.elapsed();
                    break;
                }
            }
        }
        return false;
    }

Q_SIGNALS:
    void done();

public Q_SLOTS:
    void finished(bool)
    {
        if (loaded >= 0)
            return;
        loaded = clock.elapsed();
        // Keep watching a little: the first frames of the page come after the load.
        QTimer::singleShot(500, this, &StallMonitor::done);
    }

private:
    QTimer m_beat;
    qint64 m_last = 0;
    double m_lastCpu = 0;
};

// A click on a ribbon tab, as the mouse gives it.
void openRibbonPage(QWidget *window, int index)
{
    auto *tabs = window->findChild<QTabBar *>(QStringLiteral("RibbonTabs"));
    if (!tabs)
        return;
    const QPointF at = tabs->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(tabs, &press);
    QApplication::sendEvent(tabs, &release);
}

int child(int argc, char **argv, const QString &dir, const QByteArray &scenario)
{
    Application app(argc, argv);
    SystemDesktop desktop;
    QDir::setCurrent(dir);
    auto forms = startup::showMainWindow(app, desktop, dir, QStringLiteral("Merovin XQ"));
    QWidget *gl = forms->gl;
    StallMonitor monitor;
    QTimer poll;
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });

    if (scenario == "idle") {
        // Every page but those with web links, in turn, then as long as a link run lasts.
        QTimer::singleShot(kSettleMs, &app, [&] {
            int step = 0;
            for (int page : kPagesWithoutLinks)
                QTimer::singleShot(300 * step++, &app, [gl, page] { openRibbonPage(gl, page); });
            QTimer::singleShot(300 * step + kReadyDelayMs + 1000, &app, [] {
                std::printf("hwm %lld\n", peakResidentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
        return app.exec();
    }

    const int delay = scenario == "quick" ? kQuickDelayMs : kReadyDelayMs;
    bool readyAtClick = false;
    QTimer::singleShot(kSettleMs, &app, [&] {
        monitor.start();
        QTimer::singleShot(20, &app, [&] {
            monitor.openAt = monitor.clock.elapsed();
            openRibbonPage(gl, kDodatki);
            QTimer::singleShot(delay, &app, [&] {
                auto *button = gl->findChild<QToolButton *>(QStringLiteral("AdvGlowButton26"));
                if (!button || !button->isVisible()) {
                    QCoreApplication::exit(3);
                    return;
                }
                readyAtClick = gl->findChild<QWidget *>(QStringLiteral("WebBrowser1")) != nullptr;
                monitor.clickAt = monitor.clock.elapsed();
                button->click();
                poll.start(2);
            });
        });
    });
    // The view may appear some time after the click.
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (QWidget *view = gl->findChild<QWidget *>(QStringLiteral("WebBrowser1"))) {
            poll.stop();
            QObject::connect(view, SIGNAL(loadFinished(bool)), &monitor, SLOT(finished(bool)));
        }
    });
    QObject::connect(&monitor, &StallMonitor::done, &app, [&] {
        qint64 open = 0, click = 0;
        double openCpu = 0, clickCpu = 0;
        int open50 = 0, open100 = 0, click50 = 0, click100 = 0;
        monitor.window(monitor.openAt, monitor.clickAt, &open, &openCpu, &open50, &open100);
        monitor.window(monitor.clickAt, monitor.clock.elapsed() + 1, &click, &clickCpu, &click50, &click100);
        std::printf("open %lld over50 %d over100 %d click %lld cpu %.1f ready %d shown %lld view %lld loaded %lld "
                    "hwm %lld\n",
                    open, open50, open100, click, clickCpu, readyAtClick ? 1 : 0, monitor.shown - monitor.clickAt,
                    monitor.viewShown - monitor.clickAt, monitor.loaded - monitor.clickAt, peakResidentKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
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

// One child's figures by name ("open", "click", "hwm" …); empty when it failed.
using Sample = std::map<QByteArray, double>;

Sample runChild(const QString &exe, const QProcessEnvironment &env, const char *scenario)
{
    QTemporaryDir dir;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(exe, {QStringLiteral("--child"), dir.path(), QString::fromLatin1(scenario)});
    p.waitForFinished(90000);
    const QByteArray out = p.readAllStandardOutput().trimmed();
    const QByteArray err = p.readAllStandardError();
    if (phasesWanted())
        std::fprintf(stderr, "--- %s %s\n%s", qPrintable(QFileInfo(exe).path()), scenario, err.constData());
    Sample s;
    const QList<QByteArray> words = out.split(' ');
    for (int i = 0; i + 1 < words.size(); i += 2)
        s[words[i]] = words[i + 1].toDouble();
    if (p.exitCode() != 0 || s.empty()) {
        std::fprintf(stderr, "run failed (%d): %s\n", p.exitCode(), err.right(2000).constData());
        return {};
    }
    return s;
}

// ratio: whether this build's figure divided by the anchor's means anything
// (not where the anchor does nothing at that moment).
void printFigure(const char *label, const char *unit, const std::vector<Sample> &own,
                 const std::vector<Sample> &anchor, const QByteArray &key, bool ratio = true)
{
    std::vector<double> values, base, ratios;
    for (size_t i = 0; i < own.size(); ++i) {
        if (!own[i].count(key))
            continue;
        values.push_back(own[i].at(key));
        // An anchor built from older source may not print every figure.
        if (i < anchor.size() && anchor[i].count(key)) {
            base.push_back(anchor[i].at(key));
            if (ratio && anchor[i].at(key) > 0)
                ratios.push_back(own[i].at(key) / anchor[i].at(key));
        }
    }
    if (values.empty())
        return;
    const Stats v = stats(values);
    std::printf("  %-34s %8.0f %s [%.0f-%.0f]", label, v.median, unit, v.min, v.max);
    if (!base.empty()) {
        const Stats b = stats(base);
        std::printf("   anchor %8.0f [%.0f-%.0f]", b.median, b.min, b.max);
    }
    if (!ratios.empty()) {
        const Stats r = stats(ratios);
        std::printf("   ratio %.2f [%.2f-%.2f]", r.median, r.min, r.max);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));

    QCoreApplication app(argc, argv);
    int runs = 5;
    QString anchor;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--anchor") && i + 1 < args.size())
            anchor = args[++i];
        else
            runs = std::max(1, args[i].toInt());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The benchmark may run as root, where the engine refuses its sandbox.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    // A busy machine stretches every wall time; the figures say how busy it was.
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("machine load (1 min) %s on %d cores\n", loadavg.readAll().split(' ').value(0).constData(),
                    QThread::idealThreadCount());
    const char *const scenarios[] = {"ready", "quick", "idle"};
    std::map<QByteArray, std::vector<Sample>> own, base;
    for (int i = 0; i < runs; ++i)
        for (const char *scenario : scenarios) {
            if (!anchor.isEmpty())
                base[scenario].push_back(runChild(anchor, env, scenario));
            own[scenario].push_back(runChild(QCoreApplication::applicationFilePath(), env, scenario));
        }

    std::printf("%d fresh processes per figure, median [min-max]%s:\n", runs,
                anchor.isEmpty() ? "; no anchor given (--anchor), so this build's figures alone and no memory goal"
                                 : "; anchor: the same on the other build, ratio: this build / anchor");
    for (const char *scenario : {"ready", "quick"}) {
        const auto &o = own[scenario];
        const auto &b = base[scenario];
        std::printf("page \"Dodatki\" opened, \"Tłumacz\" clicked %d ms later:\n",
                    QByteArray(scenario) == "quick" ? kQuickDelayMs : kReadyDelayMs);
        printFigure("longest stall while the page opens", "ms", o, b, "open", false);
        printFigure("  stalls over 50 ms then", "  ", o, b, "over50", false);
        printFigure("  stalls over 100 ms then", "  ", o, b, "over100", false);
        printFigure("longest stall after the click", "ms", o, b, "click");
        printFigure("  GUI thread's CPU in it", "ms", o, b, "cpu");
        printFigure("view ready at the click (1 = yes)", "  ", o, b, "ready", false);
        printFigure("content page 5 painted after", "ms", o, b, "shown");
        printFigure("the web view painted after", "ms", o, b, "view");
        printFigure("page loaded (or failed) after", "ms", o, b, "loaded");
        printFigure("peak resident memory (VmHWM)", "kB", o, b, "hwm");
    }
    std::printf("only the pages without web links opened:\n");
    printFigure("peak resident memory (VmHWM)", "kB", own["idle"], base["idle"], "hwm");
    std::printf("goals: longest stall after the click <= 100 ms, none over 100 ms while the page opens, "
                "memory without web links no more than the anchor's\n");
    return 0;
}

#include "bench_weblink.moc"
