// Catalogue page timings, each as a ratio to a baseline measured in the same run:
//  - a category click (the page's own handler) until the grid has laid out and
//    painted the new rows, against SQLite counting the same rows with a Unicode lower()
//    on its own connection to the same file (goal: ratio <= 1.0);
//  - loading a 5,000-node tree file until the tree view has painted it, against
//    only reading and decoding that file (goal: ratio <= 10).
#include "bench/nulldesktop.h"
#include "dataviews/dbgrid.h"
#include "data/tfdb.h"
#include "documents/catalogpage.h"
#include "documents/treefile.h"
#include "documents/webcopy.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr int topCount = 50, subCount = 9, leafCount = 10; // 50 + 450 + 4,500 = 5,000 nodes
constexpr int rowCount = 100000;

// Each name carries its own position, so a sub-category's name is found only in its own rows:
// "Środki trwałe 3-4" is in no path of 13-4, since a space stands before the 3.
QString topName(int t) { return QStringLiteral("Zamówienia %1").arg(t); }
QString subName(int t, int s) { return QStringLiteral("Środki trwałe %1-%2").arg(t).arg(s); }
QString leafName(int t, int s, int l) { return QStringLiteral("Ogłoszenia %1-%2-%3").arg(t).arg(s).arg(l); }

struct Fixture
{
    QTemporaryDir dir;
    Tfdb fdb;
    NullDesktop desktop;
    std::unique_ptr<WebCopy> webCopy;
    std::unique_ptr<CatalogPage> page;
    sqlite3 *anchor = nullptr;
    QString treePath;

    Fixture()
    {
        const QString path = dir.path();
        fdb.openMain(path, QStringLiteral("dedoradiz.db"));
        fdb.openCounter(path);
        fdb.openDeclarations(path);
        fdb.openVehicles(path);
        // One transaction around the inserts; otherwise SQLite would commit each of the 100,000
        // rows on its own.
        fdb.adConnection1.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < rowCount; ++i) {
            // The top category changes fastest, then the sub-category, then the leaf, and the
            // pattern repeats after 4,500 rows. Row 653 gives t = 3, s = 13 % 9 = 4 and l = 1.
            // Sub-category 3-4 thus gets the rows with i % 450 = 203, which are 222 of the
            // 100,000.
            const int t = i % topCount, s = (i / topCount) % subCount, l = (i / (topCount * subCount)) % leafCount;
            const QString patch = topName(t) + u'\\' + subName(t, s) + u'\\' + leafName(t, s, l) + u'\\';
            fdb.adConnection1.exec(QStringLiteral("INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)"),
                                   {QStringLiteral("Umowa nr %1 - wzór.doc").arg(i), patch});
        }
        fdb.adConnection1.exec(QStringLiteral("COMMIT"));
        fdb.openDatasets();

        QByteArray tree("\xEF\xBB\xBF");
        for (int t = 0; t < topCount; ++t) {
            tree += topName(t).toUtf8() + "\r\n";
            for (int s = 0; s < subCount; ++s) {
                tree += "\t" + subName(t, s).toUtf8() + "\r\n";
                for (int l = 0; l < leafCount; ++l)
                    tree += "\t\t" + leafName(t, s, l).toUtf8() + "\r\n";
            }
        }
        treePath = dir.filePath(QStringLiteral("tree2.txt"));
        QFile f(treePath);
        f.open(QIODevice::WriteOnly);
        f.write(tree);
        f.close();

        webCopy = std::make_unique<WebCopy>(desktop);
        page = std::make_unique<CatalogPage>(fdb, *webCopy, desktop, path, QStringLiteral("http://127.0.0.1:9"),
                                             [] { return QStringLiteral("SELDAR 2015 - DEDORADIZ"); });
        page->resize(1200, 800);
        page->show();
        page->loadCategoryTree(treePath);
        // The page is shown and its events are run here, so that the layout and paints of the
        // first show do not fall into a timed loop.
        QApplication::processEvents();

        // The anchor: SQLite on its own connection, lower() mapped like the program maps it.
        sqlite3_open_v2(QFile::encodeName(dir.filePath(QStringLiteral("dedoradiz.db"))).constData(), &anchor,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_create_function_v2(anchor, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &unicodeLower,
                                   nullptr, nullptr, nullptr);
        sqlite3_exec(anchor, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    }
    ~Fixture() { sqlite3_close(anchor); }

    static void unicodeLower(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        // sqlite3_value_text comes first, since it can convert the value to UTF-8, and
        // sqlite3_value_bytes then gives the length of that form. SQLITE_TRANSIENT makes SQLite
        // take a copy, as `lowered` ends with this call.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const QByteArray lowered = QString::fromUtf8(text, sqlite3_value_bytes(argv[0])).toLower().toUtf8();
        sqlite3_result_text(ctx, lowered.constData(), int(lowered.size()), SQLITE_TRANSIENT);
    }

    // The index holds only while the tree's model keeps its nodes: take it again after the tree
    // has been loaded anew, as BM_CategoryClick does whenever it is entered.
    QModelIndex sub(int t, int s)
    {
        const QAbstractItemModel *m = page->TreeView2->model();
        return m->index(s, 0, m->index(t, 0));
    }
};

Fixture *fixture = nullptr;

// Counts paint events of one widget.
class PaintSeen : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until `w` has painted again: what the user waits for.
void waitForPaint(QWidget *w)
{
    PaintSeen seen;
    w->installEventFilter(&seen);
    // Asks for a paint even when the content is unchanged. The filter sees the event before the
    // widget paints, but the loop tests the count only after processEvents has returned, with the
    // painting done. After 1,000 rounds without a paint it gives up.
    w->update();
    for (int i = 0; i < 1000 && !seen.paints; ++i)
        QApplication::processEvents();
    w->removeEventFilter(&seen);
}

// Alternates between two sub-categories so that every click changes the list.
void BM_CategoryClick(benchmark::State &state)
{
    const QModelIndex items[2] = {fixture->sub(3, 4), fixture->sub(17, 2)};
    int i = 0, rows = 0;
    for (auto _ : state) {
        // Setting the current index emits no click, so the handler is called directly after it.
        // i++ & 1 picks item 0, 1, 0, 1 and so on.
        fixture->page->TreeView2->setCurrentIndex(items[i++ & 1]);
        fixture->page->TreeView2Click();
        waitForPaint(fixture->page->DBGrid2->viewport());
        rows = fixture->page->DBGrid2->model()->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void BM_SqliteCount(benchmark::State &state)
{
    const QString keys[2] = {subName(3, 4).toLower(), subName(17, 2).toLower()};
    sqlite3_stmt *stmt = nullptr;
    // Prepared once, so the loop leaves the parsing out. The pattern begins with %, so SQLite has
    // to lower and compare the path of each row. Without the reset in the loop the next bind would
    // be refused.
    sqlite3_prepare_v2(fixture->anchor, "SELECT count(*) FROM dokumenty WHERE lower(patch) LIKE ?", -1, &stmt,
                       nullptr);
    int i = 0, rows = 0;
    for (auto _ : state) {
        const QByteArray pattern = (u'%' + keys[i++ & 1] + u'%').toUtf8();
        sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        rows = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = rows;
}

void BM_TreeLoad(benchmark::State &state)
{
    for (auto _ : state) {
        fixture->page->loadCategoryTree(fixture->treePath);
        waitForPaint(fixture->page->TreeView2->viewport());
        benchmark::DoNotOptimize(fixture->page->TreeView2->model()->rowCount());
    }
}

void BM_TreeReadDecode(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(fixture->treePath);
        f.open(QIODevice::ReadOnly);
        const QString text = treefile::decode(f.readAll());
        benchmark::DoNotOptimize(text.size());
    }
}

BENCHMARK(BM_CategoryClick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeReadDecode)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per iteration (the machine is shared) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // An iteration run holds the summed CPU seconds; divided by its iterations, 3 s over 100 give
    // 0.03 s. Aggregate runs such as means are left out, and with repetitions the last run stays.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                seconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

}

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform in the constructor; a value set from
    // outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fixture = nullptr;

    auto ratio = [&](const char *a, const char *b, double goal) {
        // With a benchmark filtered out there is no ratio to show, and reading it through [] would
        // add a zero entry. A missed goal is only printed; the exit status stays 0.
        if (!reporter.seconds.count(a) || !reporter.seconds.count(b))
            return;
        const double r = reporter.seconds[a] / reporter.seconds[b];
        std::printf("%-44s %6.2fx  (goal <= %.1fx)\n", (std::string(a) + " / " + b).c_str(), r, goal);
    };
    ratio("BM_CategoryClick", "BM_SqliteCount", 1.0);
    ratio("BM_TreeLoad", "BM_TreeReadDecode", 10.0);
    benchmark::Shutdown();
    return 0;
}
