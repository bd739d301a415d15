// Catalogue dataset against plain SQLite on the same file, in one process (a
// reused heap): opening `addok` (reading every row) against stepping
// "select *" with the C API, and the category and phrase filters, first and
// later, against SQLite's own count(*) with its built-in lower() and with the
// Unicode lower() the program uses. Every size runs the same way. Pairs run
// interleaved for several rounds; the ratios of CPU time (the machine is
// shared) are printed as median, min and max. A first open and a first filter
// in a fresh process, as a user meets them, are measured by bench_fresh.
#include "data/connection.h"
#include "data/dataset.h"
#include "bench/samplecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

const QString categoryFilter = QStringLiteral("LOWER(patch) like '%ogłoszenia%'");
const QString phraseFilter = QStringLiteral("LOWER(nazwa) like '%umowa%'");
const char *categorySql = "SELECT count(*) FROM dokumenty WHERE lower(patch) LIKE '%ogłoszenia%'";
const char *phraseSql = "SELECT count(*) FROM dokumenty WHERE lower(nazwa) LIKE '%umowa%'";

// Catalogue files are made once per size and kept for the whole run.
QString catalogue(int rows)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    if (auto it = made.find(rows); it != made.end())
        return it->second;

    const QString path = dir.filePath(QStringLiteral("katalog_%1.db").arg(rows));
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path;
    c.open();
    c.exec(QStringLiteral("CREATE TABLE dokumenty (nazwa TEXT, patch TEXT)"));
    fillCatalogue(c.handle(), rows);
    made[rows] = path;
    return path;
}

struct Program
{
    Connection connection;
    std::unique_ptr<Dataset> addok;
    explicit Program(int rows)
    {
        connection.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + catalogue(rows);
        connection.open();
        addok = std::make_unique<Dataset>(QStringLiteral("addok"), &connection, QStringLiteral("dokumenty"));
    }
};

// A bare handle on the same file with the same LIKE rules, with SQLite's
// built-in lower() or the Unicode lower() the program registers.
struct Anchor
{
    sqlite3 *db = nullptr;
    Anchor(int rows, bool unicode)
    {
        sqlite3_open_v2(catalogue(rows).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
        if (unicode)
            Connection::registerCaseFunctions(db);
    }
    ~Anchor() { sqlite3_close(db); }
    qint64 count(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_step(st);
        const qint64 n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
};

void BM_OpenDataset(benchmark::State &state)
{
    Program p(int(state.range(0)));
    p.addok->open(); // the heap of a previous open is what this benchmark reuses
    p.addok->close();
    for (auto _ : state) {
        p.addok->open();
        benchmark::DoNotOptimize(p.addok->recordCount());
        state.PauseTiming();
        p.addok->close();
        state.ResumeTiming();
    }
}

void BM_OpenSqlite(benchmark::State &state)
{
    Anchor a(int(state.range(0)), true);
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(a.db, "SELECT * FROM dokumenty", -1, &st, nullptr);
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            bytes += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
}

// A first filter: a freshly opened dataset (opened outside the timing) filtered
// once; a later filter: another literal on the same column.
void runFilter(benchmark::State &state, const QString &filter, const QString &later, bool first)
{
    Program p(int(state.range(0)));
    p.addok->open();
    p.addok->setFilterText(filter);
    p.addok->setFiltered(true);
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (first) {
            p.addok->close();
            p.addok->setFiltered(false);
            p.addok->open();
        } else {
            p.addok->setFilterText(filter);
        }
        state.ResumeTiming();
        p.addok->setFilterText(first ? filter : later);
        p.addok->setFiltered(true);
        count = p.addok->recordCount();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = count;
}

void runSqliteCount(benchmark::State &state, const char *sql, bool unicode)
{
    Anchor a(int(state.range(0)), unicode);
    qint64 count = 0;
    for (auto _ : state) {
        count = a.count(sql);
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = double(count);
}

const QString categoryLater = QStringLiteral("LOWER(patch) like '%gmina łódź%'");
const QString phraseLater = QStringLiteral("LOWER(nazwa) like '%świadectwo%'");

void BM_CategoryFirst(benchmark::State &s) { runFilter(s, categoryFilter, categoryLater, true); }
void BM_CategoryLater(benchmark::State &s) { runFilter(s, categoryFilter, categoryLater, false); }
void BM_CategorySqliteBuiltin(benchmark::State &s) { runSqliteCount(s, categorySql, false); }
void BM_CategorySqliteUnicode(benchmark::State &s) { runSqliteCount(s, categorySql, true); }
void BM_PhraseFirst(benchmark::State &s) { runFilter(s, phraseFilter, phraseLater, true); }
void BM_PhraseLater(benchmark::State &s) { runFilter(s, phraseFilter, phraseLater, false); }
void BM_PhraseSqliteBuiltin(benchmark::State &s) { runSqliteCount(s, phraseSql, false); }
void BM_PhraseSqliteUnicode(benchmark::State &s) { runSqliteCount(s, phraseSql, true); }

// The same number of timed runs at every size.
#define SIZES Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)
BENCHMARK(BM_OpenDataset)->SIZES;
BENCHMARK(BM_OpenSqlite)->SIZES;
BENCHMARK(BM_CategoryFirst)->SIZES;
BENCHMARK(BM_CategoryLater)->SIZES;
BENCHMARK(BM_CategorySqliteBuiltin)->SIZES;
BENCHMARK(BM_CategorySqliteUnicode)->SIZES;
BENCHMARK(BM_PhraseFirst)->SIZES;
BENCHMARK(BM_PhraseLater)->SIZES;
BENCHMARK(BM_PhraseSqliteBuiltin)->SIZES;
BENCHMARK(BM_PhraseSqliteUnicode)->SIZES;

// Keeps the CPU time per iteration of the last run of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

struct Spread
{
    std::vector<double> v;
    double at(double q) const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[size_t(q * double(s.size() - 1) + 0.5)];
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 3;
    struct Pair
    {
        const char *ours, *anchor, *goal;
    };
    const Pair pairs[] = {
        {"BM_OpenDataset", "BM_OpenSqlite", "<= 1.2"},
        {"BM_CategoryFirst", "BM_CategorySqliteBuiltin", "<= 1.0"},
        {"BM_CategoryFirst", "BM_CategorySqliteUnicode", "<= 0.5"},
        {"BM_CategoryLater", "BM_CategorySqliteBuiltin", "<= 0.1"},
        {"BM_PhraseFirst", "BM_PhraseSqliteBuiltin", "<= 1.0"},
        {"BM_PhraseFirst", "BM_PhraseSqliteUnicode", "<= 0.5"},
        {"BM_PhraseLater", "BM_PhraseSqliteBuiltin", "<= 0.1"},
    };
    std::map<std::string, Spread> ratios;
    RatioReporter reporter;
    for (int round = 0; round < rounds; ++round) {
        for (const char *size : {"100000", "1000000"}) {
            std::map<std::string, bool> done;
            for (const Pair &p : pairs) {
                for (const char *name : {p.anchor, p.ours}) {
                    const std::string key = std::string(name) + "/" + size;
                    if (!done[key])
                        benchmark::RunSpecifiedBenchmarks(&reporter, "^" + key + "(/|$)");
                    done[key] = true;
                }
                const double a = reporter.times[std::string(p.ours) + "/" + size];
                const double b = reporter.times[std::string(p.anchor) + "/" + size];
                if (a > 0 && b > 0)
                    ratios[std::string(p.ours) + " / " + p.anchor + " " + size + " rows"].v.push_back(a / b);
            }
        }
    }

    std::printf("\nratio of CPU time, dataset / SQLite on the same file, %d interleaved rounds\n", rounds);
    for (const char *size : {"100000", "1000000"})
        for (const Pair &p : pairs) {
            const std::string key = std::string(p.ours) + " / " + p.anchor + " " + size + " rows";
            const Spread &s = ratios[key];
            std::printf("  %-62s %6.2fx (min %5.2f, max %5.2f)  goal %s\n", key.c_str(), s.at(0.5), s.at(0), s.at(1),
                        p.goal);
        }
    benchmark::Shutdown();
    return 0;
}
