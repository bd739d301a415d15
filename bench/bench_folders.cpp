// Rebuilding the downloaded-files tree over ~10,000 folders, against `find -type d`
// walking the same tree. Prints the ratio; the goal is at most 3x.
#include "bench/nulldesktop.h"
#include "documents/downloadspage.h"
#include "platform/desktop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <map>

namespace {

// Borrowed from main's stack. main sets it before any benchmark runs, because both benchmarks
// build their paths from it.
QTemporaryDir *appDir = nullptr;

// 10 x 10 x 100 leaves under Pobrane: 10,110 folders.
void makeTree(const QString &root)
{
    // mkpath also creates the missing parents: 10 + 100 + 10,000 folders, plus the root itself.
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 100; ++c)
                QDir().mkpath(QStringLiteral("%1/k%2/p%3/f%4").arg(root).arg(a).arg(b).arg(c));
}

void BM_RebuildFolderTree(benchmark::State &state)
{
    NullDesktop desktop;
    DownloadsPage page(desktop, appDir->path());
    auto *button5 = page.findChild<QPushButton *>(QStringLiteral("Button5"));
    auto *tree = page.findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    // The page is built before the loop, so only the click and the slots it runs directly are
    // timed.
    for (auto _ : state)
        button5->click();
    // One top-level item is expected for each of makeTree's ten outer folders; testing after the
    // loop keeps the check out of the timing.
    if (tree->topLevelItemCount() != 10)
        state.SkipWithError("tree not built");
}

void BM_FindTypeD(benchmark::State &state)
{
    const QString root = appDir->path() + QStringLiteral("/Pobrane");
    for (auto _ : state) {
        QProcess find;
        // With the output discarded, nothing has to drain a pipe and no reading is timed.
        find.setStandardOutputFile(QProcess::nullDevice());
        find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("d")});
        // -1 lifts the default 30-second limit; each iteration spans process start to exit.
        find.waitForFinished(-1);
    }
}

// Both use the same unit because main divides the two adjusted times directly.
BENCHMARK(BM_RebuildFolderTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTypeD)->Unit(benchmark::kMillisecond);

// Prints to the console as usual while keeping each time by benchmark name for main's ratio.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> realTime;
};

}

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    appDir = &dir;
    makeTree(dir.path() + QStringLiteral("/Pobrane"));

    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // operator[] gives 0 for a benchmark that was filtered out, and the check below then prints no
    // ratio; 30 ms against 15 ms prints 2.00x.
    const double tree = reporter.realTime["BM_RebuildFolderTree"];
    const double find = reporter.realTime["BM_FindTypeD"];
    if (tree > 0 && find > 0)
        std::printf("folder tree rebuild / find -type d = %.2fx (goal <= 3x)\n", tree / find);
    return 0;
}
