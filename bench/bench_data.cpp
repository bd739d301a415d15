// Catalogue dataset against plain SQLite on the same file, in the same process:
// opening (read every row) and the two catalogue filters (category, phrase).
// Prints the time ratios at the end; the goal is filters <= 1.0x, open <= 1.5x.
#include "data/connection.h"
#include "data/dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

    const QStringList folders = {"Przetargi", "Ogłoszenia", "Umowy", "Zamówienia Publiczne", "Kadry",
                                 "Księgowość", "Podatki", "ŻŁOBKI", "Oświadczenia", "Wnioski", "Gmina Łódź",
                                 "Źródła", "Specyfikacje", "Protokoły", "Odwołania", "Świadectwa"};
    const QStringList words = {"Umowa", "zlecenie", "Oferta", "Wniosek", "Pełnomocnictwo", "Oświadczenie",
                               "ZAŁĄCZNIK", "Protokół", "odbioru", "Faktura", "Gwarancja", "Żądanie",
                               "Ogłoszenie", "Decyzja", "wezwanie", "Świadectwo", "pracy", "Źródło"};
    const QStringList exts = {".doc", ".docx", ".pdf", ".xls", ".rtf"};

    const QString path = dir.filePath(QStringLiteral("katalog_%1.db").arg(rows));
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path;
    c.open();
    c.exec(QStringLiteral("CREATE TABLE dokumenty (nazwa TEXT, patch TEXT); BEGIN"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(c.handle(), "INSERT INTO dokumenty VALUES (?, ?)", -1, &st, nullptr);
    QRandomGenerator rng(2015);
    for (int i = 0; i < rows; ++i) {
        QString patch;
        const int depth = int(rng.bounded(4));
        for (int d = 0; d < depth; ++d)
            patch += folders.at(int(rng.bounded(qsizetype(folders.size())))) + QLatin1Char('\\');
        QString name;
        const int n = 2 + int(rng.bounded(4));
        for (int w = 0; w < n; ++w)
            name += (w ? QStringLiteral("_") : QString()) + words.at(int(rng.bounded(qsizetype(words.size()))));
        name += QStringLiteral("_%1").arg(i) + exts.at(int(rng.bounded(qsizetype(exts.size()))));
        const QByteArray a = name.toUtf8(), b = patch.toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    c.exec(QStringLiteral("COMMIT"));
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

// A bare handle on the same file with the same Unicode lower() and LIKE rules.
struct Anchor
{
    sqlite3 *db = nullptr;
    explicit Anchor(int rows)
    {
        sqlite3_open_v2(catalogue(rows).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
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
    Anchor a(int(state.range(0)));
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

// Stepping and also turning both columns into QString, as any Qt reader must.
void BM_OpenSqliteQString(benchmark::State &state)
{
    Anchor a(int(state.range(0)));
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(a.db, "SELECT * FROM dokumenty", -1, &st, nullptr);
        std::vector<QString> keep;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 2; ++c)
                keep.push_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                 sqlite3_column_bytes(st, c)));
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(keep.size());
        state.PauseTiming();
        keep.clear();
        keep.shrink_to_fit();
        state.ResumeTiming();
    }
}

// Filtering the open dataset: warm reuses the per-row case cache, cold starts
// from a freshly opened dataset as the first filter after start-up does.
void runFilter(benchmark::State &state, const QString &filter, bool cold)
{
    Program p(int(state.range(0)));
    p.addok->open();
    p.addok->setFilterText(filter); // a first pass fills the case cache of the warm runs
    p.addok->setFiltered(true);
    int count = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            p.addok->close();
            p.addok->setFiltered(false);
            p.addok->open();
            state.ResumeTiming();
        }
        p.addok->setFiltered(false);
        p.addok->setFilterText(filter);
        p.addok->setFiltered(true);
        count = p.addok->recordCount();
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = count;
}

void runSqliteCount(benchmark::State &state, const char *sql)
{
    Anchor a(int(state.range(0)));
    qint64 count = 0;
    for (auto _ : state) {
        count = a.count(sql);
        benchmark::DoNotOptimize(count);
    }
    state.counters["rows"] = double(count);
}

void BM_CategoryDataset(benchmark::State &s) { runFilter(s, categoryFilter, false); }
void BM_CategoryDatasetCold(benchmark::State &s) { runFilter(s, categoryFilter, true); }
void BM_CategorySqlite(benchmark::State &s) { runSqliteCount(s, categorySql); }
void BM_PhraseDataset(benchmark::State &s) { runFilter(s, phraseFilter, false); }
void BM_PhraseDatasetCold(benchmark::State &s) { runFilter(s, phraseFilter, true); }
void BM_PhraseSqlite(benchmark::State &s) { runSqliteCount(s, phraseSql); }

#define SIZES Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0)
BENCHMARK(BM_OpenDataset)->SIZES;
BENCHMARK(BM_OpenSqlite)->SIZES;
BENCHMARK(BM_OpenSqliteQString)->SIZES;
BENCHMARK(BM_CategoryDataset)->SIZES;
BENCHMARK(BM_CategoryDatasetCold)->SIZES;
BENCHMARK(BM_CategorySqlite)->SIZES;
BENCHMARK(BM_PhraseDataset)->SIZES;
BENCHMARK(BM_PhraseDatasetCold)->SIZES;
BENCHMARK(BM_PhraseSqlite)->SIZES;

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nratio = dataset / plain SQLite on the same file (goal: open <= 1.5, filters <= 1.0)\n");
    for (const char *size : {"100000", "1000000"}) {
        // Run names carry suffixes such as "/min_time:1.000"; match on name and size.
        const auto timeOf = [&](const char *name) -> double {
            const std::string key = std::string(name) + "/" + size;
            for (const auto &[run, t] : reporter.times)
                if (run == key || run.rfind(key + "/", 0) == 0)
                    return t;
            return 0;
        };
        const auto ratio = [&](const char *ours, const char *theirs) {
            const double a = timeOf(ours), b = timeOf(theirs);
            if (a > 0 && b > 0)
                std::printf("  %-24s %8s rows: %6.2fx\n", ours, size, a / b);
        };
        ratio("BM_OpenDataset", "BM_OpenSqlite");
        ratio("BM_OpenSqliteQString", "BM_OpenSqlite");
        ratio("BM_CategoryDataset", "BM_CategorySqlite");
        ratio("BM_CategoryDatasetCold", "BM_CategorySqlite");
        ratio("BM_PhraseDataset", "BM_PhraseSqlite");
        ratio("BM_PhraseDatasetCold", "BM_PhraseSqlite");
    }
    benchmark::Shutdown();
    return 0;
}
