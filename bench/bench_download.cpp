// Download throughput of the download component against curl, both fetching
// the same large file from a loopback server in the same run, plus the growth
// of this process's peak memory while it downloads.
//   bench_download [size in MB, default 200] [rounds, default 9] [path to demoserver]
// Two servers are tried with curl first: the project's demo server and a plain
// static server (python3 -m http.server); the faster one serves the rounds, so
// that the server does not cap both clients. Rounds alternate curl and the
// program; each round gives one throughput ratio (program/curl, goal >= 0.9),
// printed as median, minimum and maximum. Peak memory is VmHWM (goal: growth
// <= 16 MB, flat whatever the file size).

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
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <sys/resource.h>

namespace {

class NullDesktop : public Desktop
{
public:
    void openFile(const QString &, QWidget *) override {}
    void openFolder(const QString &) override {}
    void openUrl(const QUrl &) override {}
    void startProgram(const QString &) override {}
};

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

double curlSeconds(const QString &url, const QString &target)
{
    QFile::remove(target);
    QElapsedTimer clock;
    clock.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), target, url});
    curl.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e9;
}

// Until the file is complete in its place, as the user meets it.
double webCopySeconds(Desktop &desktop, const QString &url, const QString &folder)
{
    QDir(folder).removeRecursively();
    WebCopy webCopy(desktop);
    DownloadDialog *dialog = nullptr;
    QObject::connect(&webCopy, &WebCopy::dialogOpened, [&dialog](DownloadDialog *d) { dialog = d; });
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    webCopy.download(QUrl(url), folder);
    QObject::connect(dialog->job(), &DownloadJob::finished, &loop, &QEventLoop::quit);
    if (dialog->job()->outcome() == DownloadJob::Outcome::Running)
        loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (dialog->job()->outcome() != DownloadJob::Outcome::Completed)
        out << "download failed: " << dialog->job()->errorText() << Qt::endl;
    return seconds;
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
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 200;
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
            mbps << megabytes / curlSeconds(s.url, curlFile);
        s.curlMbps = spread(mbps).median;
        out << QStringLiteral("curl from %1: %2 MB/s (median of 3)").arg(s.name, -20).arg(s.curlMbps, 0, 'f', 1) << Qt::endl;
    }
    const Server fastest = *std::max_element(servers.begin(), servers.end(),
                                             [](const Server &a, const Server &b) { return a.curlMbps < b.curlMbps; });
    out << "using " << fastest.name << Qt::endl;

    NullDesktop desktop;
    const QString folder = dir.filePath(QStringLiteral("Pobrane/"));
    const double rssBefore = peakRssMb();
    QList<double> curlMbps, ownMbps, ratios, curlCpu, ownCpu;
    for (int round = 0; round < rounds; ++round) {
        const Cpu start = cpuSeconds();
        const double curl = curlSeconds(fastest.url, curlFile);
        const Cpu middle = cpuSeconds();
        const double own = webCopySeconds(desktop, fastest.url, folder);
        const Cpu end = cpuSeconds();
        curlMbps << megabytes / curl;
        ownMbps << megabytes / own;
        ratios << curl / own;
        curlCpu << middle.children - start.children;
        ownCpu << end.self - middle.self;
    }
    const double rssAfter = peakRssMb();
    const bool same = fileHash(curlFile) == fileHash(folder + QStringLiteral("duzy plik.bin"));

    out << "file: " << megabytes << " MB, " << rounds << " interleaved rounds (curl, program)" << Qt::endl;
    out << "curl -o  MB/s: " << show(spread(curlMbps), 1) << Qt::endl;
    out << "WebCopy  MB/s: " << show(spread(ownMbps), 1) << Qt::endl;
    out << "CPU s per download: curl " << show(spread(curlCpu)) << "; WebCopy " << show(spread(ownCpu)) << Qt::endl;
    out << "throughput ratio WebCopy/curl: " << show(spread(ratios)) << " (goal >= 0.90)" << Qt::endl;
    out << QStringLiteral("peak memory (VmHWM): %1 MB before, %2 MB after the downloads, growth %3 MB (goal <= 16)")
               .arg(rssBefore, 0, 'f', 1).arg(rssAfter, 0, 'f', 1).arg(rssAfter - rssBefore, 0, 'f', 1)
        << Qt::endl;
    out << "files identical: " << (same ? "yes" : "NO") << Qt::endl;

    demo.kill();
    plain.kill();
    demo.waitForFinished();
    plain.waitForFinished();
    return same ? 0 : 1;
}
