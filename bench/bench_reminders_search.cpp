// Two checks added for the fleet and the document search, each as a ratio to
// opening the datasets they read, measured in a fresh process per sample
// (open first, then the check, in the same process):
//  - the expiry reminder check at start-up (was it shown today; the due list)
//    against opening the five vehicle datasets (adauta, adoc, adac, adnw, adwin),
//    whose rows the check reads in memory;
//  - the search that reads Polish letters as plain ones ("swiadectwo" finding
//    "Świadectwo"), against opening the documents dataset addok. Printed for the
//    added pass alone and for the whole search (as typed, then folded), next to
//    the dataset's own cost of any re-filter, the floor of the added pass.
// Goal: each <= 0.1x. Prints median, min and max of the per-sample ratios.
//
//   bench_reminders_search [samples] [max rows]   drives the measurement
//   bench_reminders_search --fleet <dir>           one sample (internal)
//   bench_reminders_search --search <dir>          one sample (internal)
#include "data/connection.h"
#include "data/tfdb.h"
#include "documents/documentfilter.h"
#include "registers/expiryreminders.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Plain lower-case letters, so of the words makeCatalogue draws only "Świadectwo" can match, and
// only once its Ś is read as s. searchSample relies on this: the typed pass should find nothing,
// the folded one something.
const QString phrase = QStringLiteral("swiadectwo");

// Prepares the statement once and runs it for each row inside one transaction, so SQLite does not
// commit row by row. The bind callback gets the zero-based row number and must set every
// parameter, because a reset keeps the values of the row before.
void bulkInsert(Connection &c, const char *sql, int rows, const std::function<void(sqlite3_stmt *, int)> &bind)
{
    c.exec(QStringLiteral("BEGIN"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        bind(st, i);
        sqlite3_step(st);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must come before the next bind.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    c.exec(QStringLiteral("COMMIT"));
}

void bindText(sqlite3_stmt *st, int column, const QString &text)
{
    const QByteArray a = text.toUtf8();
    // Columns count from 1. SQLITE_TRANSIENT makes SQLite take its own copy, needed because the
    // byte array is gone when this function returns, before the caller steps the statement.
    sqlite3_bind_text(st, column, a.constData(), int(a.size()), SQLITE_TRANSIENT);
}

// rows policies in each of the four tables, over rows/10 vehicles.
void makeFleet(const QString &dir, int rows)
{
    Tfdb fdb;
    // No table is created here, so the inserts below depend on this call having set up the schema
    // in the fresh directory.
    fdb.openVehicles(dir);
    Connection &c = fdb.aDConnection4;
    // 10000 rows give 1000 vehicles, about ten policies per vehicle in each table. The lower bound
    // of 1 keeps the range passed to rng.bounded() below from being empty.
    const int vehicles = std::max(1, rows / 10);
    // A fixed seed repeats the same vehicle choices and day offsets on every run; the dates
    // themselves still move with today.
    QRandomGenerator rng(2015);
    const QStringList makes = {"Fiat", "Opel", "Żuk", "Škoda", "Volkswagen", "Mercedes-Benz", "Star", "Jelcz"};
    bulkInsert(c, "INSERT INTO auta (id, MARKA, NRREJ, NRSIL, UWAGI) VALUES (?, ?, ?, ?, ?)", vehicles,
               [&](sqlite3_stmt *st, int i) {
                   // Ids run from 1 to vehicles without gaps, which is the range the IDAUTA values
                   // below are drawn from, so each policy belongs to an existing vehicle.
                   sqlite3_bind_int64(st, 1, i + 1);
                   bindText(st, 2, makes.at(i % makes.size()));
                   bindText(st, 3, QStringLiteral("WX %1").arg(10000 + i));
                   bindText(st, 4, QStringLiteral("SIL-%1").arg(i * 7919));
                   bindText(st, 5, QStringLiteral("Przegląd co rok, opony zimowe w magazynie nr %1").arg(i % 13));
               });
    const QDate today = QDate::currentDate();
    const char *tables[][2] = {{"oc", "WAZNADO"}, {"ac", "WAZNA"}, {"nw", "WAZNA"}, {"wineta", "WAZNA"}};
    for (const auto &t : tables) {
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // expiry column is WAZNADO in oc and WAZNA in the others. The byte array must outlive the
        // bulkInsert call that uses its pointer.
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (IDAUTA, %2, NRPOLISY) VALUES (?, ?, ?)")
                                   .arg(QLatin1String(t[0]), QLatin1String(t[1]))
                                   .toUtf8();
        bulkInsert(c, sql.constData(), rows, [&](sqlite3_stmt *st, int i) {
            sqlite3_bind_int64(st, 1, 1 + qint64(rng.bounded(vehicles)));
            // bounded(1460) gives 0 to 1459, so expiry dates run from 730 days ago to 729 days
            // ahead, a mix of lapsed and current policies.
            bindText(st, 2, today.addDays(int(rng.bounded(1460)) - 730).toString(Qt::ISODate));
            bindText(st, 3, QStringLiteral("POL/%1/%2").arg(i).arg(t[0]));
        });
    }
}

void makeCatalogue(const QString &dir, int rows)
{
    Tfdb fdb;
    fdb.openMain(dir, QStringLiteral("dedoradiz.db"));
    const QStringList words = {"Umowa", "zlecenie", "Oferta", "Wniosek", "Pełnomocnictwo", "Oświadczenie",
                               "ZAŁĄCZNIK", "Protokół", "odbioru", "Faktura", "Gwarancja", "Żądanie",
                               "Ogłoszenie", "Decyzja", "wezwanie", "Świadectwo", "pracy", "Źródło"};
    const QStringList folders = {"Przetargi\\", "Kadry\\Świadectwa\\", "Umowy\\", "Zamówienia Publiczne\\", ""};
    QRandomGenerator rng(2015);
    bulkInsert(fdb.adConnection1, "INSERT INTO dokumenty (nazwa, patch) VALUES (?, ?)", rows,
               [&](sqlite3_stmt *st, int i) {
                   QString name;
                   // Two to five words, drawn with repeats from 18, so roughly 18% of the names
                   // contain "Świadectwo". The row number added below keeps names distinct.
                   const int n = 2 + int(rng.bounded(4));
                   for (int w = 0; w < n; ++w)
                       name += (w ? QStringLiteral(" ") : QString()) + words.at(int(rng.bounded(words.size())));
                   bindText(st, 1, name + QStringLiteral(" %1.doc").arg(i));
                   bindText(st, 2, folders.at(i % folders.size()));
               });
}

// Returns the time since the last start or restart and begins a new lap, so successive calls split
// a run into adjoining phases. The timer must already be running.
double msSince(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

int fleetSample(const QString &dir)
{
    Tfdb fdb;
    fdb.openVehicles(dir);
    QElapsedTimer t;
    t.start();
    for (Dataset *d : {&fdb.adauta, &fdb.adoc, &fdb.adac, &fdb.adnw, &fdb.adwin})
        d->open();
    const double open = msSince(t);
    // A second timer is needed because msSince() restarts t between the two steps, while this one
    // spans the whole check.
    QElapsedTimer checkTimer;
    checkTimer.start();
    const QDate today = QDate::currentDate();
    std::size_t due = 0;
    // If the reminder already counts as shown today, the list is not built: due stays 0 and the
    // check time holds the lookup alone.
    if (!expiryreminders::shownOn(fdb.aDConnection4, today)) {
        const double shown = msSince(t);
        due = expiryreminders::due(fdb, today).size();
        if (qEnvironmentVariableIsSet("BENCH_PHASES"))
            std::fprintf(stderr, "fleet: open %.1f shownOn %.1f due %.1f ms\n", open, shown, t.nsecsElapsed() / 1e6);
    }
    const double check = checkTimer.nsecsElapsed() / 1e6;
    benchmark::DoNotOptimize(due);
    // The parent reads these fields by position: opening time, check time, row count.
    std::printf("%f %f %zu\n", open, check, due);
    return 0;
}

int searchSample(const QString &dir)
{
    Tfdb fdb;
    fdb.openMain(dir, QStringLiteral("dedoradiz.db"));
    QElapsedTimer t;
    t.start();
    fdb.addok.open();
    const double open = msSince(t);
    documentfilter::apply(fdb.addok, documentfilter::byPhrase(phrase));
    // Counting inside the timed lap charges the pass for any filtering put off until the rows are
    // asked for.
    const int typed = fdb.addok.recordCount();
    const double asTyped = msSince(t);
    fdb.addok.setFilterText(documentfilter::byPhraseIgnoringPolishLetters(phrase)); // as the search does
    const int folded = fdb.addok.recordCount();
    const double ignoring = msSince(t);
    // The dataset's own cost of re-filtering, the floor of any second pass.
    fdb.addok.setFilterText(documentfilter::byPhrase(phrase));
    const double again = msSince(t);
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
        std::fprintf(stderr, "search: open %.1f typed %.1f folded %.1f typed again %.1f ms\n", open, asTyped,
                     ignoring, again);
    // Guards the meaning of the figures. A mismatch is only reported on stderr; the sample is
    // still printed and used.
    if (typed != 0 || folded == 0)
        std::fprintf(stderr, "unexpected rows: %d as typed, %d folded\n", typed, folded);
    std::printf("%f %f %f %f %d\n", open, asTyped, ignoring, again, folded);
    return 0;
}

struct Stats
{
    double median, min, max;
};

// Takes a copy, so sorting leaves the caller's order alone. The vector must not be empty. With an
// even count the upper middle value is the median: of four, the third smallest.
Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void print(const char *what, int rows, const std::vector<double> &ratios, bool goal = true)
{
    const Stats s = stats(ratios);
    std::printf("  %-48s %8d rows: median %.3fx  min %.3fx  max %.3fx%s\n", what, rows, s.median, s.min, s.max,
                goal ? "  (goal <= 0.1x)" : "");
}

// Splits on single spaces, so "12.5 0.8 340" gives three values. Empty output gives fewer than
// three, which main takes as a failed sample.
std::vector<double> numbers(const QByteArray &line)
{
    std::vector<double> out;
    for (const QByteArray &part : line.trimmed().split(' '))
        out.push_back(part.toDouble());
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child modes are tested first; otherwise "--fleet" would be read as a sample count.
    if (args.size() == 3 && args[1] == QLatin1String("--fleet"))
        return fleetSample(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--search"))
        return searchSample(args[2]);

    const int samples = args.size() > 1 ? args[1].toInt() : 11;
    const int maxRows = args.size() > 2 ? args[2].toInt() : 100000;
    QTemporaryDir tmp;
    // By default this runs 10000 and then 100000 rows. A maximum below 10000 measures nothing and
    // returns 0.
    for (int rows = 10000; rows <= maxRows; rows *= 10) {
        const QString dir = tmp.filePath(QString::number(rows));
        QDir().mkpath(dir);
        // Data is built once per size, in its own directory and before any child starts, so all
        // samples of a size read the same databases.
        makeFleet(dir, rows);
        makeCatalogue(dir, rows);
        std::vector<double> fleetRatio, foldedRatio, searchRatio, againRatio, fleetOpen, searchOpen;
        for (int i = 0; i < samples; ++i) {
            for (const char *mode : {"--fleet", "--search"}) {
                QProcess child;
                // Phase timings and warnings go straight to the terminal, leaving stdout with
                // nothing but the figures to parse.
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(QCoreApplication::applicationFilePath(), {QLatin1String(mode), dir});
                // Waits without a time limit, so children run one at a time and do not compete
                // with each other.
                child.waitForFinished(-1);
                const std::vector<double> n = numbers(child.readAllStandardOutput());
                if (n.size() < 3)
                    continue;
                // The character after the two dashes tells the modes apart: 'f' for fleet, 's' for
                // search.
                if (mode[2] == 'f') {
                    fleetOpen.push_back(n[0]);
                    fleetRatio.push_back(n[1] / n[0]);
                } else {
                    searchOpen.push_back(n[0]);
                    foldedRatio.push_back(n[2] / n[0]);
                    searchRatio.push_back((n[1] + n[2]) / n[0]);
                    againRatio.push_back(n[3] / n[0]);
                }
            }
        }
        // stats() needs at least one value. The other vectors are filled alongside these two, so
        // checking both is enough.
        if (fleetRatio.empty() || searchRatio.empty())
            return 1;
        std::printf("%d policies per table (%d vehicles), %d documents, %d samples:\n", rows, rows / 10, rows,
                    samples);
        std::printf("  opening the vehicle datasets: median %.1f ms; opening addok: median %.1f ms\n",
                    stats(fleetOpen).median, stats(searchOpen).median);
        print("reminder check / open vehicle datasets", rows, fleetRatio);
        print("folded pass / open addok", rows, foldedRatio);
        print("whole search (typed + folded) / open addok", rows, searchRatio, false);
        print("floor: a re-filter as typed / open addok", rows, againRatio, false);
    }
    return 0;
}
