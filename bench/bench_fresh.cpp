// The catalogue as a user meets it: every sample is a fresh process, so a first
// open and a first filter pay for fresh memory the way they do after start-up.
// Samples are interleaved (anchor, program, anchor, program ...) and printed as
// ratios (median, min, max) against anchors measured in the same run:
//  - open `addok` against stepping "select *" with the C API;
//  - the first and a later category / phrase filter against SQLite's own
//    count(*) ... where lower(x) like '%...%', with its built-in lower() and
//    with the Unicode lower() the program uses;
//  - growth of open time and memory at 10,000, 100,000 and 1,000,000 rows;
//  - the whole program started on the 1,000,000-row file: CPU until it settles
//    against the sqlite3 shell stepping "select *", and its peak memory after a
//    category and a phrase filter.
//
//   bench_fresh [repetitions] [max rows]   drives the measurement
// Catalogue files are kept in $BENCH_DIR (default /tmp/bench_fresh) between runs.
// With BENCH_CHILD=<another build of this program>, the samples run that build
// (an older version of the program, say) under this driver.
#include "app/application.h"
#include "app/forms.h"
#include "app/theme.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/tfdb.h"
#include "documents/documentfilter.h"
#include "platform/desktop.h"
#include "bench/samplecatalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One filter scenario: the label to print, the column to search, and the two phrases applied one
// after the other. The driver passes a scenario to its children as an index into filterCases, so
// both sides must agree on the order.
struct FilterCase
{
    const char *name, *column, *first, *later;
};
// The phrases are in lower case because they are compared with lower(column). Several hold Polish
// letters, which SQLite's built-in lower() does not fold, so that variant can match fewer rows.
const FilterCase filterCases[] = {
    {"category", "patch", "ogłoszenia", "gmina łódź"},
    {"phrase", "nazwa", "umowa", "świadectwo"},
};

// Reads one number from this process's status file. The key includes the colon: for "VmRSS:" a
// line such as "VmRSS:   5120 kB" gives 5120. A key that is not found gives 0.
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Counts page faults served without disk access. The counter runs from process start, so callers
// subtract an earlier reading.
long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The machine is shared: samples count the CPU time of the process (user and
// system, page faults included), which other processes do not inflate.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    void restart() { m_start = now(); }
    double elapsedMs() const { return now() - m_start; }

private:
    // Adds up the CPU time of all threads in the process, while time spent sleeping or waiting
    // does not count. A reading of 2 s and 500,000,000 ns becomes 2500 ms.
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    double m_start = 0;
};

double ms(const CpuTimer &t) { return t.elapsedMs(); }

// --- catalogue files --------------------------------------------------------

QString cacheDir()
{
    const QString d = qEnvironmentVariableIsSet("BENCH_DIR") ? qEnvironmentVariable("BENCH_DIR")
                                                           : QStringLiteral("/tmp/bench_fresh");
    QDir().mkpath(d);
    return d;
}

// Returns the cached file for this row count, building it on first use. An existing file is used
// as it is, so after a change to the table or its contents the cached files have to be deleted by
// hand.
QString catalogue(int rows)
{
    const QString path = cacheDir() + QStringLiteral("/katalog_%1.db").arg(rows);
    if (QFile::exists(path))
        return path;
    // The file is built under a temporary name and renamed only once it is closed. An interrupted
    // run therefore leaves just the .part file, which the next run removes, and not a half-filled
    // catalogue under the final name.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(part).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE dokumenty (nazwa TEXT, patch TEXT)", nullptr, nullptr, nullptr);
    fillCatalogue(db, rows);
    sqlite3_close(db);
    QFile::rename(part, path);
    return path;
}

// --- children: one sample each, printing "<ms> <count> <extra...>" ----------------

int childOpen(const QString &path)
{
    // The baselines are taken before the connection exists, so the printed figures are growth over
    // an idle process.
    const qint64 rssBefore = statusKb("VmRSS:");
    const long faultsBefore = minorFaults();
    CpuTimer t;
    t.start();
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path;
    c.open();
    Dataset addok(QStringLiteral("addok"), &c, QStringLiteral("dokumenty"));
    addok.open();
    const double elapsed = ms(t);
    // Printed while the dataset and connection are still alive, so the memory they hold is
    // counted. drive() reads the fields by position: ms, rows, kB held, peak kB over the baseline,
    // faults.
    std::printf("%.3f %d %lld %lld %ld\n", elapsed, addok.recordCount(), statusKb("VmRSS:") - rssBefore,
                statusKb("VmHWM:") - rssBefore, minorFaults() - faultsBefore);
    return 0;
}

// The anchor for childOpen(): it walks the same table through the C API and stores no rows. The
// timer starts before the database is opened, as it does there, so both samples include the cost
// of connecting.
int childStep(const QString &path)
{
    const qint64 rssBefore = statusKb("VmRSS:");
    const long faultsBefore = minorFaults();
    CpuTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM dokumenty", -1, &st, nullptr);
    int rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < 2; ++c) {
            // The text is requested before its length, so the byte count refers to the UTF-8 form.
            // Each non-null value adds one for its terminator: "abc" counts as 4 bytes, a NULL as
            // 0.
            const unsigned char *p = sqlite3_column_text(st, c);
            bytes += sqlite3_column_bytes(st, c) + (p ? 1 : 0);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double elapsed = ms(t);
    std::printf("%.3f %d %lld %lld %ld %lld\n", elapsed, rows, statusKb("VmRSS:") - rssBefore,
                statusKb("VmHWM:") - rssBefore, minorFaults() - faultsBefore, bytes);
    return 0;
}

// Times two filters in a row on a dataset that is already open. Loading happens before the timer
// starts, so only the filtering is measured.
int childFilter(const QString &path, int which)
{
    const FilterCase &f = filterCases[which];
    Connection c;
    c.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + path;
    c.open();
    Dataset addok(QStringLiteral("addok"), &c, QStringLiteral("dokumenty"));
    addok.open();
    const auto filter = [&](const char *literal) {
        // Both arguments go in through one arg() call, so a percent sign in a substituted text is
        // not taken for a placeholder. The first category case gives LOWER(patch) like
        // '%ogłoszenia%'.
        return QStringLiteral("LOWER(%1) like '%%2%'").arg(QLatin1String(f.column), QString::fromUtf8(literal));
    };
    CpuTimer t;
    t.start();
    addok.setFilterText(filter(f.first));
    addok.setFiltered(true);
    // The count is read inside the timed part, so any work put off until the rows are asked for is
    // still charged to the filter.
    const int firstCount = addok.recordCount();
    const double first = ms(t);
    t.restart();
    addok.setFilterText(filter(f.later));
    const int laterCount = addok.recordCount();
    const double later = ms(t);
    std::printf("%.3f %d %.3f %d %lld\n", first, firstCount, later, laterCount, statusKb("VmHWM:"));
    return 0;
}

// The SQLite counterpart of childFilter(), printing its first four fields in the same order. The
// first time includes opening the database, while the later count reuses the open connection and
// whatever pages it has cached.
int childCount(const QString &path, int which, bool unicode)
{
    const FilterCase &f = filterCases[which];
    CpuTimer t;
    t.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // LIKE ignores ASCII case by default. Turning that off leaves all case folding to lower(),
    // which is the part being compared.
    sqlite3_exec(db, "PRAGMA case_sensitive_like=ON", nullptr, nullptr, nullptr);
    // This has to happen before the queries are prepared, so that their lower() resolves to the
    // registered function.
    if (unicode)
        Connection::registerCaseFunctions(db);
    const auto count = [&](const char *literal) {
        const QByteArray sql = QStringLiteral("SELECT count(*) FROM dokumenty WHERE lower(%1) LIKE '%%2%'")
                                   .arg(QLatin1String(f.column), QString::fromUtf8(literal))
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // count(*) without grouping yields exactly one row, so a single step is enough.
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    const int firstCount = count(f.first);
    const double first = ms(t);
    t.restart();
    const int laterCount = count(f.later);
    const double later = ms(t);
    sqlite3_close(db);
    std::printf("%.3f %d %.3f %d\n", first, firstCount, later, laterCount);
    return 0;
}

// The whole program on the databases in `dir`; with filters, a category and a
// phrase filter run after the first paint and the peak memory is printed.
int childProgram(int argc, char **argv, const QString &dir, bool filters)
{
    Application app(argc, argv);
    theme::applySilver(app);
    app.loadPolish();
    SystemDesktop desktop;
    QDir::setCurrent(dir);
    auto forms = createForms(desktop, dir, QStringLiteral("SELDAR 2015 - DEDORADIZ"));
    forms->gl->show();
    if (filters) {
        // A zero timer fires once the event loop is running, after show(). The inner one gives
        // events queued by the filters a turn before the peak is read. Capturing by reference
        // works because exec() keeps this function's locals alive.
        QTimer::singleShot(0, &app, [&] {
            documentfilter::apply(forms->fdb->addok, documentfilter::byCategory(QStringLiteral("Ogłoszenia")));
            documentfilter::apply(forms->fdb->addok, documentfilter::byPhrase(QStringLiteral("umowa")));
            QTimer::singleShot(0, &app, [&] {
                std::printf("%lld %d\n", statusKb("VmHWM:"), forms->fdb->addok.recordCount());
                app.quit();
            });
        });
    }
    // Without filters nothing here ends the loop; programSettle() kills the process when it has
    // its figures.
    return app.exec();
}

// --- the driver -------------------------------------------------------------

QString childProgram()
{
    return qEnvironmentVariableIsSet("BENCH_CHILD") ? qEnvironmentVariable("BENCH_CHILD")
                                                    : QCoreApplication::applicationFilePath();
}

// Runs one sample and turns its output into numbers: "12.500 1000" becomes {12.5, 1000}. A failed
// child is reported on stderr but does not stop the run. Empty output still yields a single 0, so
// callers that need several fields check the size and drop the sample.
QList<double> runChild(const QStringList &args)
{
    QProcess p;
    p.start(childProgram(), args);
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitCode() != 0 || out.isEmpty())
        std::fprintf(stderr, "child %s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    QList<double> values;
    for (const QByteArray &v : out.simplified().split(' '))
        values << v.toDouble();
    return values;
}

struct Series
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median() const
    {
        // Sorts a copy, so the samples stay in the order they were taken. With an even count the
        // upper of the two middle values is used: 1, 2, 3, 4 gives 3.
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    double min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

void printRatio(const char *what, const Series &s, const char *goal)
{
    std::printf("  %-52s %6.2fx  (min %5.2f, max %5.2f)  goal %s\n", what, s.median(), s.min(), s.max(), goal);
}

// CPU time (ms) of a process, from /proc/<pid>/stat (utime + stime).
double cpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // The program name stands in parentheses and may itself contain spaces, so splitting starts
    // after the last closing one. The state is then field 0, utime field 11 and stime field 12. At
    // 100 ticks a second, 150 + 50 ticks make 2000 ms.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 peakKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// CPU the program uses until it settles: no CPU used for a whole second.
std::pair<double, qint64> programSettle(const QString &dir)
{
    QProcess p;
    p.start(childProgram(), {QStringLiteral("--program"), dir});
    p.waitForStarted();
    const qint64 pid = p.processId();
    double last = -1;
    int still = 0;
    qint64 peak = 0;
    // Ten equal readings in a row, 100 ms apart, count as settled, and any change starts the count
    // again. Requiring a value above 0 keeps a process that has not yet used measurable CPU, or a
    // failed read of -1, from passing as idle.
    while (still < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double now = cpuMs(pid);
        peak = std::max(peak, peakKb(pid));
        still = (now == last && now > 0) ? still + 1 : 0;
        last = now;
    }
    // The program would otherwise keep running with its window open, so it is ended here.
    p.kill();
    p.waitForFinished();
    return {last, peak};
}

double shellCpu(const QString &path)
{
    // Flushing before the fork leaves the child no copy of text still waiting in the buffer.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        // The shell still formats every row, but its output goes to /dev/null, so no terminal or
        // pipe slows it down.
        dup2(null, 1);
        execlp("sqlite3", "sqlite3", QFile::encodeName(path).constData(), "select * from dokumenty", nullptr);
        // Reached only if the shell could not be started. _exit() leaves without running the exit
        // handlers inherited from the parent.
        _exit(127);
    }
    int status = 0;
    rusage u{};
    // wait4() reports the usage of this one child, where getrusage(RUSAGE_CHILDREN) would add up
    // all children waited for so far. 1 s and 250,000 µs come out as 1250 ms.
    wait4(pid, &status, 0, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A program directory whose main database holds the catalogue of `rows` rows.
QString programDir(int rows)
{
    const QString dir = cacheDir() + QStringLiteral("/program_%1").arg(rows);
    const QString db = dir + QStringLiteral("/dedoradiz.db");
    // The marker is created as the last step, so a directory without it was never finished and is
    // removed and built again.
    if (QFile::exists(dir + QStringLiteral("/ready")))
        return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QProcess p;
    // A short start-up run creates the database files before the rows are copied in. It uses this
    // binary even when BENCH_CHILD names another, so the directory is always prepared by the
    // driver's own build.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--program-once"), dir});
    p.waitForFinished(-1);
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(db).constData(), &h);
    const QByteArray attach = "ATTACH '" + QFile::encodeName(catalogue(rows)) + "' AS k";
    sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr);
    char *err = nullptr;
    // The DELETE clears rows that start-up may have added, so the table ends up with the
    // catalogue's rows alone. The main. prefix is needed because the attached file has a table of
    // the same name.
    if (sqlite3_exec(h,
                     "CREATE TABLE IF NOT EXISTS main.dokumenty (nazwa TEXT, patch TEXT); DELETE FROM main.dokumenty; "
                     "INSERT INTO main.dokumenty (nazwa, patch) SELECT nazwa, patch FROM k.dokumenty",
                     nullptr, nullptr, &err) != SQLITE_OK)
        std::fprintf(stderr, "filling the program's catalogue failed: %s\n", err);
    sqlite3_close(h);
    QFile ready(dir + QStringLiteral("/ready"));
    ready.open(QIODevice::WriteOnly);
    return dir;
}

int drive(int reps, int maxRows)
{
    // Child processes inherit the environment, so setting this once lets the program samples run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes;
    for (int rows : {10000, 100000, 1000000})
        if (rows <= maxRows)
            sizes.push_back(rows);

    std::printf("fresh processes, %d interleaved repetitions; ratio = program / anchor, median (min, max)\n", reps);
    std::vector<std::pair<double, double>> growth; // open ms and MB held, per size
    for (int rows : sizes) {
        const QString path = catalogue(rows);
        std::printf("\n%d rows, file %.1f MB\n", rows, double(QFileInfo(path).size()) / 1e6);
        Series open, openMs, stepMs, held, peak, faults, stepFaults;
        double textBytes = 0;
        // Anchor and program run back to back and are divided pair by pair, so a slow spell on the
        // machine tends to affect both sides of a ratio.
        for (int r = 0; r < reps; ++r) {
            const QList<double> a = runChild({QStringLiteral("--step"), path});
            const QList<double> p = runChild({QStringLiteral("--open"), path});
            if (a.size() < 6 || p.size() < 5)
                continue;
            open.add(p[0] / a[0]);
            openMs.add(p[0]);
            stepMs.add(a[0]);
            // The children report kB, so 100,000 kB over 1,000,000 rows is 102.4 bytes per row.
            held.add(p[2] * 1024.0 / rows);
            peak.add(p[3] * 1024.0 / rows);
            faults.add(p[4]);
            stepFaults.add(a[4]);
            textBytes = a[5] / rows;
        }
        printRatio("open addok / step select * (C API)", open, "<= 2.0 (fresh)");
        std::printf("  open %.1f ms (step %.1f ms); held %.0f B/row, peak %.0f B/row (text %.0f B/row), "
                    "minor faults %.0f (step %.0f)\n",
                    openMs.median(), stepMs.median(), held.median(), peak.median(), textBytes, faults.median(),
                    stepFaults.median());
        // Bytes per row times rows gives back the total, in MB. This comes before the check below,
        // so the smallest size still takes part in the growth table and growth stays aligned with
        // sizes.
        growth.emplace_back(openMs.median(), held.median() * rows / 1e6);
        if (rows < 100000)
            continue;
        for (int which = 0; which < 2; ++which) {
            const FilterCase &f = filterCases[which];
            const QString w = QString::number(which);
            Series firstBuiltin, firstUnicode, laterBuiltin, laterUnicode;
            int ours = -1, unicodeRows = -1, builtinRows = -1, oursLater = -1, unicodeLater = -1;
            for (int r = 0; r < reps; ++r) {
                const QList<double> b = runChild({QStringLiteral("--count"), path, w, QStringLiteral("builtin")});
                const QList<double> u = runChild({QStringLiteral("--count"), path, w, QStringLiteral("unicode")});
                const QList<double> p = runChild({QStringLiteral("--filter"), path, w});
                if (b.size() < 4 || u.size() < 4 || p.size() < 4)
                    continue;
                // In the output of both children, fields 0 and 1 are the time and count of the
                // first filter, fields 2 and 3 those of the later one.
                firstBuiltin.add(p[0] / b[0]);
                firstUnicode.add(p[0] / u[0]);
                laterBuiltin.add(p[2] / b[2]);
                laterUnicode.add(p[2] / u[2]);
                ours = int(p[1]);
                oursLater = int(p[3]);
                unicodeRows = int(u[1]);
                unicodeLater = int(u[3]);
                builtinRows = int(b[1]);
            }
            // Only the Unicode counts are compared with the program's own. The built-in count is
            // printed for information, since its ASCII-only folding may miss rows.
            std::printf("  %s filter '%%%s%%' then '%%%s%%': rows %d / %d (Unicode lower %d / %d, built-in %d)%s\n",
                        f.name, f.first, f.later, ours, oursLater, unicodeRows, unicodeLater, builtinRows,
                        ours == unicodeRows && oursLater == unicodeLater ? "" : "  ROW COUNTS DIFFER");
            printRatio("  first / SQLite built-in lower", firstBuiltin, "<= 1.0");
            printRatio("  first / SQLite Unicode lower", firstUnicode, "<= 0.5");
            printRatio("  later / SQLite built-in lower", laterBuiltin, "<= 0.1");
            printRatio("  later / SQLite Unicode lower", laterUnicode, "<= 0.1");
        }
    }

    std::printf("\ngrowth of open time and memory held, each step 10x the rows (linear: 10x)\n");
    // Starts at 1 because each line compares a size with the one before it; with a single size
    // nothing is printed.
    for (size_t i = 1; i < growth.size(); ++i)
        std::printf("  %d -> %d rows: time %.1fx (%.1f -> %.1f ms), memory %.1fx (%.1f -> %.1f MB)\n", sizes[i - 1],
                    sizes[i], growth[i].first / growth[i - 1].first, growth[i - 1].first, growth[i].first,
                    growth[i].second / growth[i - 1].second, growth[i - 1].second, growth[i].second);

    // Setting BENCH_NO_PROGRAM to any value skips this part, and so does a row limit below
    // 1,000,000.
    if (maxRows >= 1000000 && !qEnvironmentVariableIsSet("BENCH_NO_PROGRAM")) {
        const int rows = 1000000;
        const QString dir = programDir(rows);
        Series settle, settlePeak, filterPeak;
        double shell = 0, program = 0;
        for (int r = 0; r < reps; ++r) {
            shell = shellCpu(catalogue(rows));
            const auto [cpu, peak] = programSettle(dir);
            program = cpu;
            settle.add(cpu / shell);
            settlePeak.add(double(peak) / 1024.0);
            const QList<double> f = runChild({QStringLiteral("--program"), dir, QStringLiteral("filters")});
            if (!f.isEmpty())
                filterPeak.add(f[0] / 1024.0);
        }
        std::printf("\nwhole program on the %d-row file\n", rows);
        printRatio("CPU until settled / sqlite3 shell select *", settle, "<= 3.0");
        std::printf("  last sample: program %.0f ms CPU, shell %.0f ms CPU; peak %.0f MB settled, "
                    "%.0f MB (min %.0f, max %.0f) after a category and a phrase filter (goal <= 250 MB)\n",
                    program, shell, settlePeak.median(), filterPeak.median(), filterPeak.min(), filterPeak.max());
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    // These modes come before the QCoreApplication below because they create an application object
    // of their own, and Qt allows only one at a time.
    if (mode == "--program" || mode == "--program-once") {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        if (mode == "--program-once") {
            Application app(argc, argv);
            SystemDesktop desktop;
            QDir::setCurrent(dir);
            auto forms = createForms(desktop, dir, QStringLiteral("SELDAR 2015 - DEDORADIZ"));
            forms->gl->show(); // start-up lays down the database files
            QTimer::singleShot(0, &app, &QApplication::quit);
            return app.exec();
        }
        // Any further argument after the directory turns the filters on; its text is not looked
        // at.
        return childProgram(argc, argv, dir, argc >= 4);
    }
    QCoreApplication app(argc, argv);
    const QString path = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == "--open")
        return childOpen(path);
    if (mode == "--step")
        return childStep(path);
    if (mode == "--filter")
        return childFilter(path, atoi(argv[3]));
    if (mode == "--count")
        return childCount(path, atoi(argv[3]), QByteArray(argv[4]) == "unicode");
    // Without a child mode the arguments are repetitions and row limit, 5 and 1,000,000 by
    // default. atoi() gives 0 for text that is not a number, which is raised to one repetition.
    return drive(argc >= 2 ? std::max(1, atoi(argv[1])) : 5, argc >= 3 ? atoi(argv[2]) : 1000000);
}
