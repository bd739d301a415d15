// Download throughput of the download component against curl, both fetching
// the same large file from a loopback server in the same run, plus the growth
// of peak memory while the program downloads. curl is timed by its own
// measure of the transfer (-w %{time_total}).
//   bench_download [size in MB, default 1024] [rounds, default 9] [path to demoserver]
// Two servers are tried with curl first: the project's demo server and a plain
// static server (python3 -m http.server); the faster one serves the rounds, so
// that the server does not cap both clients; one program download is made
// before the rounds as well, uncounted. Each round runs curl, then the
// program (its one transport: libcurl on a worker thread). Each program
// download runs in a fresh child process, as a user's first download does,
// and reports its time (until the file is complete in its place), its CPU
// time, its time to the first byte, its growth of peak memory (VmHWM), the
// longest time its GUI thread went unserved while data arrived and how often
// that was over 50 ms. Each round gives one throughput ratio (program/curl,
// goal >= 0.95), printed as median, minimum and maximum, once over the whole
// transfer and once from the answer's head on, with the time to the first
// byte (the fixed cost of a download) printed apart; goal for memory: growth
// <= 16 MB, whatever the size.
//   bench_download --child <address> <folder>   (one download, used by the rounds)

#include "bench/nulldesktop.h"
#include "documents/downloaddialog.h"
#include "documents/downloadjob.h"
#include "documents/webcopy.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <sys/resource.h>

namespace {

QTextStream out(stdout);

double peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly))
        hash.addData(&f);
    return hash.result().toHex();
}

bool writeBigFile(const QString &path, qint64 megabytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 i = 0; i < megabytes; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        f.write(block);
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool waitForPort(quint16 port)
{
    for (int i = 0; i < 100; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

struct Timing
{
    // head: the answer's first bytes; firstByte: the body's (curl sees both at once).
    double seconds = 0, head = 0, firstByte = 0;
};

// curl's own measure of the transfer (connection to last byte written, and
// to the first byte), so that its process start and exit do not count against it.
Timing curlTiming(const QString &url, const QString &target)
{
    QFile::remove(target);
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, QStringLiteral("-w"),
                                        QStringLiteral("%{time_total} %{time_starttransfer}"), url});
    curl.waitForFinished(-1);
    const QList<QByteArray> fields = curl.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble(), fields.value(1).toDouble()};
}

// Until the file is complete in its place, as the user meets it; the head and
// the first byte are seen when the GUI thread hears of them (the head at once,
// the body's figures at most every 20 ms).
Timing webCopyTiming(Desktop &desktop, const QString &url, const QString &folder)
{
    QDir(folder).removeRecursively();
    WebCopy webCopy(desktop);
    DownloadDialog *dialog = nullptr;
    QObject::connect(&webCopy, &WebCopy::dialogOpened, [&dialog](DownloadDialog *d) { dialog = d; });
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    webCopy.download(QUrl(url), folder);
    DownloadJob *job = dialog->job();
    Timing timing;
    QObject::connect(job, &DownloadJob::progressed, [&] {
        if (timing.head == 0)
            timing.head = clock.nsecsElapsed() / 1e9;
        if (timing.firstByte == 0 && job->bytesReceived() > 0)
            timing.firstByte = clock.nsecsElapsed() / 1e9;
    });
    QObject::connect(job, &DownloadJob::finished, &loop, &QEventLoop::quit);
    if (job->outcome() == DownloadJob::Outcome::Running)
        loop.exec();
    timing.seconds = clock.nsecsElapsed() / 1e9;
    if (job->outcome() != DownloadJob::Outcome::Completed)
        out << "download failed: " << job->errorText() << Qt::endl;
    return timing;
}

// CPU seconds of this process and of its finished children: on a shared
// machine the work each client does is steadier than its wall time.
struct Cpu
{
    double self = 0, children = 0;
};

Cpu cpuSeconds()
{
    auto secs = [](const rusage &u) {
        return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return {secs(self), secs(children)};
}

struct Spread
{
    double median, min, max;
};

Spread spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.first(), values.last()};
}

QString show(const Spread &s, int decimals = 2)
{
    return QStringLiteral("median %1, min %2, max %3")
        .arg(s.median, 0, 'f', decimals).arg(s.min, 0, 'f', decimals).arg(s.max, 0, 'f', decimals);
}

struct ChildRun
{
    double seconds = 0, head = 0, firstByte = 0, cpu = 0, growthMb = 0, longestGapMs = 0, gapsOver50 = 0;
    bool ok = false;
};

// One download in this (fresh) process; prints "seconds head first-byte cpu
// growth gap over50", the last two being the longest time the GUI thread went without
// serving a 10 ms timer during the download and how many such gaps exceeded 50 ms.
int runChild(const QString &url, const QString &folder)
{
    // As in the program, the main window is up (style, fonts) before a download starts.
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Biuro")));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    NullDesktop desktop;
    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    int gapsOver50 = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (sinceTick.isValid()) {
            const qint64 gap = sinceTick.nsecsElapsed();
            longestGapNs = std::max(longestGapNs, gap);
            gapsOver50 += gap > 50'000'000;
        }
        sinceTick.start();
    });
    ticks.start(10);
    const double rss = peakRssMb();
    const Cpu start = cpuSeconds();
    const Timing timing = webCopyTiming(desktop, url, folder);
    const Cpu end = cpuSeconds();
    out << timing.seconds << ' ' << timing.head << ' ' << timing.firstByte << ' ' << end.self - start.self << ' ' << peakRssMb() - rss << ' '
        << longestGapNs / 1e6 << ' ' << gapsOver50 << Qt::endl;
    return 0;
}

ChildRun childDownload(const QString &url, const QString &folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), url, folder});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    ChildRun run;
    if (child.exitCode() != 0 || fields.size() != 7)
        return run;
    run.seconds = fields[0].toDouble();
    run.head = fields[1].toDouble();
    run.firstByte = fields[2].toDouble();
    run.cpu = fields[3].toDouble();
    run.growthMb = fields[4].toDouble();
    run.longestGapMs = fields[5].toDouble();
    run.gapsOver50 = fields[6].toDouble();
    run.ok = run.seconds > 0;
    return run;
}

struct Server
{
    QString name;
    QString url;
    double curlMbps = 0;
};

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns at every dialog; the figures must stay readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            QTextStream(stderr) << message << Qt::endl;
    });
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1024;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 9;
    const QString demoPath = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                      : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/demoserver");

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/dedoradiz"));
    if (!writeBigFile(root + QStringLiteral("/dedoradiz/duzy plik.bin"), megabytes)) {
        out << "cannot write the test file" << Qt::endl;
        return 1;
    }
    const QString path = QStringLiteral("/dedoradiz/duzy%20plik.bin");

    QList<Server> servers;
    const quint16 demoPort = freePort();
    QProcess demo;
    demo.setStandardOutputFile(QProcess::nullDevice());
    demo.start(demoPath, {QStringLiteral("--port"), QString::number(demoPort), QStringLiteral("--root"), root});
    if (waitForPort(demoPort))
        servers << Server{QStringLiteral("demoserver"), QStringLiteral("http://127.0.0.1:%1%2").arg(demoPort).arg(path)};
    else
        out << "demo server did not start: " << demoPath << Qt::endl;
    const quint16 staticPort = freePort();
    QProcess plain;
    plain.setStandardOutputFile(QProcess::nullDevice());
    plain.setStandardErrorFile(QProcess::nullDevice());
    plain.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(staticPort),
                                            QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                            QStringLiteral("--directory"), root});
    if (waitForPort(staticPort))
        servers << Server{QStringLiteral("python3 http.server"), QStringLiteral("http://127.0.0.1:%1%2").arg(staticPort).arg(path)};
    else
        out << "static server did not start" << Qt::endl;
    if (servers.isEmpty())
        return 1;

    const QString curlFile = dir.filePath(QStringLiteral("curl.bin"));
    // The anchor must run at full speed: curl picks the server.
    for (Server &s : servers) {
        QList<double> mbps;
        for (int i = 0; i < 3; ++i)
            mbps << megabytes / curlTiming(s.url, curlFile).seconds;
        s.curlMbps = spread(mbps).median;
        out << QStringLiteral("curl from %1: %2 MB/s (median of 3)").arg(s.name, -20).arg(s.curlMbps, 0, 'f', 1) << Qt::endl;
    }
    const Server fastest = *std::max_element(servers.begin(), servers.end(),
                                             [](const Server &a, const Server &b) { return a.curlMbps < b.curlMbps; });
    out << "using " << fastest.name << Qt::endl;

    const QString folder = dir.filePath(QStringLiteral("Pobrane/"));
    // Uncounted, as curl's runs above are: the first writer of a new gigabyte
    // pays the virtual machine's first touch of fresh memory (seen as seconds
    // of page initialisation in the kernel), which is neither client's cost.
    if (!childDownload(fastest.url, folder).ok) {
        out << "download failed" << Qt::endl;
        return 1;
    }
    QList<double> curlMbps, curlCpu, curlFirst, mbps, ratios, bodyRatios, first, cpu, growth, gap, over50;
    QByteArray curlHash;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        const Cpu start = cpuSeconds();
        const Timing curl = curlTiming(fastest.url, curlFile);
        curlCpu << cpuSeconds().children - start.children;
        curlMbps << megabytes / curl.seconds;
        curlFirst << curl.firstByte * 1000;
        if (curlHash.isEmpty())
            curlHash = fileHash(curlFile);
        const ChildRun run = childDownload(fastest.url, folder);
        if (!run.ok) {
            out << "download failed" << Qt::endl;
            return 1;
        }
        mbps << megabytes / run.seconds;
        ratios << curl.seconds / run.seconds;
        // After the head: the fixed cost of each start (process, dialog, connection) left out.
        bodyRatios << (curl.seconds - curl.head) / (run.seconds - run.head);
        first << run.firstByte * 1000;
        cpu << run.cpu;
        growth << run.growthMb;
        gap << run.longestGapMs;
        over50 << run.gapsOver50;
        same = same && curlHash == fileHash(folder + QStringLiteral("duzy plik.bin"));
        out << QStringLiteral("round %1: curl %2 MB/s, program %3 MB/s (CPU %4 s)")
                   .arg(round + 1).arg(megabytes / curl.seconds, 0, 'f', 1).arg(mbps.last(), 0, 'f', 1).arg(run.cpu, 0, 'f', 2)
            << Qt::endl;
    }

    out << "file: " << megabytes << " MB, " << rounds << " interleaved rounds (curl, then the program in a fresh process)"
        << Qt::endl;
    out << "curl -o: " << show(spread(curlMbps), 1) << " MB/s; CPU s " << show(spread(curlCpu))
        << "; first byte ms " << show(spread(curlFirst), 1) << Qt::endl;
    out << "program (libcurl on a worker thread, the file put in place):" << Qt::endl;
    out << "  MB/s: " << show(spread(mbps), 1) << "; CPU s: " << show(spread(cpu)) << Qt::endl;
    out << "  throughput ratio program/curl: " << show(spread(ratios)) << " (goal >= 0.95)" << Qt::endl;
    out << "  the same after the answer's head arrived (fixed cost left out): " << show(spread(bodyRatios)) << Qt::endl;
    out << "  first byte ms (request to the GUI thread hearing of it): " << show(spread(first), 1) << Qt::endl;
    out << "  peak memory growth (VmHWM) MB: " << show(spread(growth), 1) << " (goal <= 16)" << Qt::endl;
    out << "  longest GUI-thread gap while data arrives ms (10 ms timer): " << show(spread(gap), 1) << Qt::endl;
    out << "  GUI-thread gaps over 50 ms per download: " << show(spread(over50), 0) << " (goal 0)" << Qt::endl;
    out << "  files identical to curl's: " << (same ? "yes" : "NO") << Qt::endl;

    demo.kill();
    plain.kill();
    demo.waitForFinished();
    plain.waitForFinished();
    return same ? 0 : 1;
}
