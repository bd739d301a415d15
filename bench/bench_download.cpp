// Download throughput of the download component against curl, both fetching
// the same large file from the demo document server on the loopback interface
// in the same run, plus the peak memory of this process while it downloads.
//   bench_download [size in MB, default 200] [path to demoserver]
// Prints the ratio of throughputs (goal: at least 0.9 of curl) and the peak
// resident size before and after the downloads (goal: flat, not the file size).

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
#include <QTemporaryDir>
#include <QTextStream>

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
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const QList<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 200;
    const QString server = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/demoserver");

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/dedoradiz"));
    if (!writeBigFile(root + QStringLiteral("/dedoradiz/duzy plik.bin"), megabytes)) {
        out << "cannot write the test file" << Qt::endl;
        return 1;
    }

    const quint16 port = freePort();
    QProcess demo;
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.start(server, {QStringLiteral("--port"), QString::number(port), QStringLiteral("--root"), root});
    if (!demo.waitForReadyRead(10000)) {
        out << "demo server did not start: " << server << Qt::endl;
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/dedoradiz/duzy%20plik.bin").arg(port);

    NullDesktop desktop;
    const QString curlFile = dir.filePath(QStringLiteral("curl.bin"));
    const QString folder = dir.filePath(QStringLiteral("Pobrane/"));
    const double rssBefore = peakRssMb();
    // The machine may be shared: rounds alternate, and the best and median
    // times are both shown, with the CPU time each client spent.
    constexpr int Rounds = 5;
    QList<double> curlTimes, ownTimes;
    double curlCpu = 0, ownCpu = 0;
    for (int round = 0; round < Rounds; ++round) {
        Cpu before = cpuSeconds();
        curlTimes << curlSeconds(url, curlFile);
        Cpu middle = cpuSeconds();
        ownTimes << webCopySeconds(desktop, url, folder);
        Cpu after = cpuSeconds();
        curlCpu += middle.children - before.children;
        ownCpu += after.self - middle.self;
        demo.readAllStandardOutput();
    }
    const double rssAfter = peakRssMb();

    const bool same = fileHash(curlFile) == fileHash(folder + QStringLiteral("duzy plik.bin"));
    out << "file: " << megabytes << " MB, " << Rounds << " rounds" << Qt::endl;
    auto line = [&](const char *name, const QList<double> &times, double cpu) {
        out << QStringLiteral("%1 best %2 s (%3 MB/s), median %4 s (%5 MB/s), CPU %6 s per round")
                   .arg(QLatin1String(name), -9)
                   .arg(best(times), 0, 'f', 2).arg(megabytes / best(times), 0, 'f', 1)
                   .arg(median(times), 0, 'f', 2).arg(megabytes / median(times), 0, 'f', 1)
                   .arg(cpu / Rounds, 0, 'f', 2)
            << Qt::endl;
    };
    line("curl -o", curlTimes, curlCpu);
    line("WebCopy", ownTimes, ownCpu);
    out << QStringLiteral("throughput ratio WebCopy/curl: best %1, median %2 (goal >= 0.90)")
               .arg(best(curlTimes) / best(ownTimes), 0, 'f', 2)
               .arg(median(curlTimes) / median(ownTimes), 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("peak RSS: %1 MB before, %2 MB after the downloads (growth %3 MB)")
               .arg(rssBefore, 0, 'f', 1).arg(rssAfter, 0, 'f', 1).arg(rssAfter - rssBefore, 0, 'f', 1)
        << Qt::endl;
    out << "files identical: " << (same ? "yes" : "NO") << Qt::endl;

    demo.kill();
    demo.waitForFinished();
    return same ? 0 : 1;
}
