// The first web link of a run: the longest stall of the GUI thread from the
// click on "Tłumacz" until the web view has finished loading (goal <= 200 ms),
// the GUI thread's CPU time within that stall, the time until content page 5
// is painted, and the time until the page is loaded. Each sample is a fresh process started on an empty directory.
//
//   bench_weblink [runs]            drives the measurement
//   bench_weblink --child <dir>     one run (internal)
#include "app/application.h"
#include "app/startup.h"
#include "bench/firstpaint.h"
#include "platform/desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Watches the GUI thread with a fast heartbeat and notes when page 5 first
// paints. For the longest gap between beats it keeps the wall time and the
// GUI thread's own CPU time: on a busy machine the wall time also holds the
// waits for a CPU, which an idle machine does not have.
class StallMonitor : public QObject
{
    Q_OBJECT
public:
    QElapsedTimer clock;
    qint64 last = 0, longest = 0, shown = -1, loaded = -1;
    double lastCpu = 0, longestCpu = 0;

    void start()
    {
        clock.start();
        lastCpu = threadCpuMs();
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
        if (now - last > longest) {
            longest = now - last;
            longestCpu = cpu - lastCpu;
        }
        last = now;
        lastCpu = cpu;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (shown < 0 && event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget())
                if (w->objectName() == QLatin1String("TabSheet6")) {
                    shown = clock.elapsed();
                    break;
                }
        }
        return false;
    }

public Q_SLOTS:
    void finished(bool)
    {
        if (loaded >= 0)
            return;
        loaded = clock.elapsed();
        // Keep watching a little: the first frames of the page come after the load.
        QTimer::singleShot(500, qApp, [this] {
            std::printf("stall %lld cpu %.0f shown %lld loaded %lld\n", longest, longestCpu, shown, loaded);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    QTimer m_beat;
};

int child(int argc, char **argv, const QString &dir)
{
    Application app(argc, argv);
    SystemDesktop desktop;
    QDir::setCurrent(dir);
    auto forms = startup::showMainWindow(app, desktop, dir, QStringLiteral("SELDAR 2015 - DEDORADIZ"));
    StallMonitor monitor;
    QTimer poll;
    // Let start-up settle, then click the first web link with the heartbeat running.
    QTimer::singleShot(700, &app, [&] {
        monitor.start();
        QTimer::singleShot(20, &app, [&] {
            auto *button = forms->gl->findChild<QToolButton *>(QStringLiteral("AdvGlowButton26"));
            if (!button) {
                QCoreApplication::exit(3);
                return;
            }
            button->click();
            poll.start(5);
        });
    });
    // The view may appear some time after the click.
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (QWidget *view = forms->gl->findChild<QWidget *>(QStringLiteral("WebBrowser1"))) {
            poll.stop();
            QObject::connect(view, SIGNAL(loadFinished(bool)), &monitor, SLOT(finished(bool)));
        }
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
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

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, atoi(argv[1])) : 5;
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
    std::vector<double> stall, cpu, shown, loaded;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
        p.waitForFinished(90000);
        const QByteArray out = p.readAllStandardOutput();
        long long st = 0, sh = 0, lo = 0;
        double c = 0;
        if (p.exitCode() != 0
            || std::sscanf(out.constData(), "stall %lld cpu %lf shown %lld loaded %lld", &st, &c, &sh, &lo) != 4) {
            std::fprintf(stderr, "run failed (%d): %s\n", p.exitCode(), p.readAllStandardError().right(2000).constData());
            continue;
        }
        stall.push_back(st);
        cpu.push_back(c);
        shown.push_back(sh);
        loaded.push_back(lo);
    }
    if (stall.empty())
        return 1;
    const Stats a = stats(stall), d = stats(cpu), b = stats(shown), c = stats(loaded);
    std::printf("first web link, %zu fresh processes, median [min-max]:\n", stall.size());
    std::printf("  longest GUI-thread stall   %6.0f ms [%.0f-%.0f] (goal <= 200 ms)\n", a.median, a.min, a.max);
    std::printf("  GUI thread's CPU in it     %6.0f ms [%.0f-%.0f]\n", d.median, d.min, d.max);
    std::printf("  content page 5 painted     %6.0f ms [%.0f-%.0f] after the click\n", b.median, b.min, b.max);
    std::printf("  page loaded (or failed)    %6.0f ms [%.0f-%.0f] after the click\n", c.median, c.min, c.max);
    return 0;
}

#include "bench_weblink.moc"
