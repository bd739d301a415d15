// Search in the downloaded files' text, on a generated download folder of
// mixed files (default 2,000 files, about 1 GB, under /tmp, removed at the end):
//   - the first full index against its anchors, side by side: `pdftotext`
//     over the PDFs and the program over a folder of just those files (hard
//     links), `unzip -p` of the text parts of the office packages and the
//     program over just those, measured in turn (anchor, program, anchor,
//     program ...), each program run a fresh process with a fresh index
//     (goal: ratio over both <= 2); then the program over the whole folder;
//   - while it indexes the whole folder: the longest GUI-thread stall and the
//     stalls over 50 ms (goal: none), seen by a 5 ms timer of the page "Moje
//     dokumenty" that records its own lateness, and the peak memory (VmHWM)
//     above the same process at rest with the page shown (goal <= 100 MB);
//   - a search (goal <= 50 ms), from the request to the answer on the GUI
//     thread: the first one of a fresh process, and many in one process;
//   - a new 1 MB PDF: from the end of its download (the file in place and
//     reported) until the index has committed it (goal <= 200 ms).
//
//   bench_contentsearch [runs [files [megabytes]]]
//   bench_contentsearch --child-index <folder> <index>    one full index (internal)
//   bench_contentsearch --child-first <folder> <index> <phrase>   one first search (internal)
//   bench_contentsearch --child-search <folder> <index> <new pdfs>   searches, new files (internal)
#include "documents/contentindex/contentindex.h"
#include "documents/downloadspage.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

// `field` is the start of a line with its colon, such as "VmHWM:". For a line "VmHWM:   123456 kB"
// what follows the field is trimmed and its first word gives 123456. The result is -1 when the
// file cannot be opened or has no such line.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

struct Stats
{
    double median, min, max;
};

// Takes the values by copy, since it sorts them. `v` must not be empty. With an even count the
// upper of the two middle values is the median: 1, 2, 3, 4 give v[2] = 3.
Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// ---------------------------------------------------------------- the folder

const QStringList words = {
    "umowa", "zlecenia", "dzieło", "najmu", "lokalu", "wynagrodzenie", "strony", "zamawiający", "wykonawca",
    "zaświadczenie", "zatrudnieniu", "pracodawca", "pracownik", "urlop", "wypoczynkowy", "wniosek", "deklaracja",
    "podatek", "dochodowy", "osób", "fizycznych", "faktura", "należność", "termin", "płatności", "złotych",
    "przedmiot", "okres", "wypowiedzenia", "oświadczenie", "pełnomocnictwo", "spółka", "cywilna", "księgowa",
    "rachunek", "bankowy", "siedziba", "Łódź", "Gdańsk", "Kraków", "Żyrardów", "gwarancja", "rękojmia", "kara",
    "umowna", "odstąpienie", "protokół", "odbioru", "zamówienie", "publiczne", "przetarg", "oferta", "cena"};

// The first line holds the file's number, which makes a document findable alone: in the default
// folder "dokument numer 1234" is in one .odt file (1234 % 50 = 34). The text then grows word by
// word until it reaches approxChars, so it passes that length by no more than a word and its
// ending, and it can stop in the middle of a sentence.
QString prose(QRandomGenerator &random, int approxChars, int fileNumber)
{
    QString text;
    text.reserve(approxChars + 64);
    text += QStringLiteral("Dokument numer %1\n").arg(fileNumber);
    int sentence = 0;
    while (text.size() < approxChars) {
        const QString &w = words[random.bounded(int(words.size()))];
        text += sentence == 0 ? w.left(1).toUpper() + w.mid(1) : w;
        // The limit is drawn anew at each word. A sentence can end from its 9th word on (a draw of
        // 0) and has ended by its 16th, as 16 is above 8 + 7. Setting the count to 0 makes the
        // next word start with a capital.
        if (++sentence > 8 + random.bounded(8)) {
            text += QStringLiteral(".\n");
            sentence = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

QByteArray noise(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QImage noiseImage(QRandomGenerator &random, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Format_RGB32 has four bytes a pixel and so no padding between the rows; the whole picture is
    // filled in one go. A side of 840 gives 840 * 840 * 4 = 2,822,400 bytes.
    random.fillRange(reinterpret_cast<quint32 *>(image.bits()), image.sizeInBytes() / 4);
    return image;
}

bool writePdf(const QString &path, const QString &text, const QImage &scan)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one unit is one point. Rows run from y = 40 in steps of 13 to y = 768,
    // which makes 57 a page; the next would be at 781, over 780. The test stands before the
    // drawing, so a page is begun only when there is a line for it.
    writer.setResolution(72);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);
    int y = 40;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (y > 780) {
            writer.newPage();
            y = 40;
        }
        painter.drawText(40, y, line);
        y += 13;
    }
    if (!scan.isNull()) {
        // A scanned attachment: most of the file's size, none of its text.
        writer.newPage();
        painter.drawImage(QRect(40, 40, 500, 500), scan);
    }
    return painter.end();
}

bool writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &[name, content] : entries) {
        // The last argument 0 leaves the buffer with the caller: libzip reads it only when
        // zip_close writes the archive. `entries` must therefore live until then, and no temporary
        // may be passed as the content here.
        zip_source_t *source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        // `at` is the entry's index, or -1 when adding failed. Names that end in .xml keep the
        // default compression; the others are stored, among them `mimetype`, which OpenDocument
        // wants first in the package and uncompressed.
        const zip_int64_t at = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // Pictures are stored as they are, as office programs do with compressed ones.
        if (at >= 0 && !name.endsWith(QLatin1String(".xml")))
            zip_set_file_compression(archive, zip_uint64_t(at), ZIP_CM_STORE, 0);
    }
    return zip_close(archive) == 0;
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray wordXml(const QString &text)
{
    QByteArray body;
    for (const QString &p : text.split(QLatin1Char('\n')))
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + escaped(p) + "</w:t></w:r></w:p>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
           "wordprocessingml/2006/main\"><w:body>" + body + "</w:body></w:document>";
}

QByteArray odfXml(const QString &text)
{
    QByteArray body;
    for (const QString &p : text.split(QLatin1Char('\n')))
        body += "<text:p>" + escaped(p) + "</text:p>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>" + body +
           "</office:text></office:body></office:document-content>";
}

// Cells are split at spaces alone. A line break stays inside its cell, since prose puts no space
// after it: "lokalu.", the break and "Umowa" make one string.
QByteArray sheetStrings(const QString &text)
{
    QByteArray strings;
    for (const QString &cell : text.split(QLatin1Char(' ')))
        strings += "<si><t>" + escaped(cell) + "</t></si>";
    return "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + strings + "</sst>";
}

QByteArray cp1250(const QString &text)
{
    // The generator's words hold only these letters beyond ASCII.
    static const QHash<QChar, char> table = {{u'ą', '\xb9'}, {u'ć', '\xe6'}, {u'ę', '\xea'}, {u'ł', '\xb3'},
                                             {u'ń', '\xf1'}, {u'ó', '\xf3'}, {u'ś', '\x9c'}, {u'ź', '\x9f'},
                                             {u'ż', '\xbf'}, {u'Ł', '\xa3'}, {u'Ż', '\xaf'}, {u'Ó', '\xd3'},
                                             {u'Ś', '\x8c'}, {u'Ź', '\x8f'}, {u'Ą', '\xa5'}, {u'Ę', '\xca'}};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += c.unicode() < 0x80 ? char(c.unicode()) : table.value(c, '?');
    return out;
}

struct Folder
{
    QStringList pdfs;
    QList<QPair<QString, QStringList>> packages; // file, the entries unzip -p prints
    qint64 bytes = 0;
};

// The download folder: documents under nested folders as the catalogue lays them out.
Folder generate(const QString &root, int files, qint64 megabytes)
{
    // The seed is fixed and the draws come in a fixed order, so the same arguments give the same
    // texts and noise again. One more draw in a branch would change the files that come after it.
    QRandomGenerator random(20240611);
    Folder folder;
    // Sizes scale with the total asked for; these are for 2,000 files in 1 GB.
    const double scale = double(megabytes) * 2000.0 / (1000.0 * std::max(1, files));
    // A picture's bytes grow with the square of its side, hence the root. With 500 MB for 2,000
    // files the scale is 0.5: the side becomes int(840 * 0.7071) = 593 and `picture` 307,200
    // bytes. The lower limit of 16 keeps the image from being empty.
    const int scanSide = std::max(16, int(840 * std::sqrt(scale)));
    const qsizetype picture = qsizetype(600 * 1024 * scale);
    for (int i = 0; i < files; ++i) {
        // 12 and 7 have no common divisor, so the files go round 84 folders before one gets a
        // second file; file 20 lands in dział8/rok2020.
        const QString dir = root + QStringLiteral("/dział%1/rok%2/").arg(i % 12).arg(2014 + i % 7);
        QDir().mkpath(dir);
        // In each fifty files: 20 PDFs (the last without a picture), 10 .docx, 4 .xlsx, 4 .odt, 2
        // .ods, 5 plain texts, 2 .rtf, 2 with the endings of old office files and 1 .jpg. 2,000
        // files thus give 800 PDFs and 800 packages. `text` is drawn for all kinds, also for those
        // that do not write it.
        const int kind = i % 50;
        const QString text = prose(random, 6000 + random.bounded(20000), i);
        QString path;
        if (kind < 20) {
            path = dir + QStringLiteral("dokument%1.pdf").arg(i);
            writePdf(path, text, kind < 19 ? noiseImage(random, scanSide) : QImage());
            folder.pdfs << path;
        } else if (kind < 30) {
            path = dir + QStringLiteral("umowa%1.docx").arg(i);
            writeZip(path, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", wordXml(text)},
                            {"word/media/image1.png", noise(random, picture)}});
            folder.packages.append({path, {"word/document.xml"}});
        } else if (kind < 34) {
            path = dir + QStringLiteral("zestawienie%1.xlsx").arg(i);
            writeZip(path, {{"xl/sharedStrings.xml", sheetStrings(text)},
                            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"}});
            folder.packages.append({path, {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}});
        } else if (kind < 38) {
            path = dir + QStringLiteral("wniosek%1.odt").arg(i);
            writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", odfXml(text)},
                            {"Pictures/image1.png", noise(random, picture)}});
            folder.packages.append({path, {"content.xml"}});
        } else if (kind < 40) {
            path = dir + QStringLiteral("arkusz%1.ods").arg(i);
            writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                            {"content.xml", odfXml(text)}});
            folder.packages.append({path, {"content.xml"}});
        } else if (kind < 45) {
            // The two tests split the kinds differently, so both endings come in both encodings:
            // 40 and 44 are .csv and 41 is .txt in Windows-1250, 42 is .csv and 43 is .txt in
            // UTF-8.
            path = dir + QStringLiteral("notatka%1.%2").arg(i).arg(kind % 2 ? "txt" : "csv");
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(kind % 4 < 2 ? cp1250(text) : text.toUtf8());
        } else if (kind < 47) {
            path = dir + QStringLiteral("pismo%1.rtf").arg(i);
            QFile f(path);
            QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 ";
            // RTF writes a byte above ASCII as a hex escape: ł is 0xb3 and becomes \'b3. The
            // generated words hold no braces or backslashes, which would need escaping too.
            for (const char c : cp1250(text))
                rtf += c == '\n' ? QByteArray("\\par\n")
                                 : (uchar(c) >= 0x80 ? "\\'" + QByteArray::number(uchar(c), 16) : QByteArray(1, c));
            if (f.open(QIODevice::WriteOnly))
                f.write(rtf + "}");
        } else if (kind < 49) {
            path = dir + QStringLiteral("stary%1.%2").arg(i).arg(kind % 2 ? "doc" : "xls");
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(noise(random, picture / 2));
        } else {
            path = dir + QStringLiteral("skan%1.jpg").arg(i);
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(noise(random, picture));
        }
        folder.bytes += QFileInfo(path).size();
    }
    return folder;
}

// ---------------------------------------------------------------- anchor

// The files one tool reads, each call its arguments.
struct Tool
{
    QString program;
    QList<QStringList> calls;
};

Tool pdftotext(const Folder &folder)
{
    Tool tool{QStringLiteral("pdftotext"), {}};
    for (const QString &pdf : folder.pdfs)
        tool.calls.append({pdf, QStringLiteral("-")});
    return tool;
}

// The entries are named after the package, as in: unzip -p umowa20.docx word/document.xml. The
// pictures are then not unpacked, as they hold no text to compare.
Tool unzip(const Folder &folder)
{
    Tool tool{QStringLiteral("unzip"), {}};
    for (const auto &[file, entries] : folder.packages)
        tool.calls.append(QStringList{QStringLiteral("-p"), file} + entries);
    return tool;
}

// What starting the tool once per file costs without any file to read (its
// own start, not the work compared), so that the ratio can be shown without it too.
double toolStartsMs(const Tool &tool)
{
    // Twenty starts are averaged and multiplied by the calls: 100 ms for the twenty give 5 ms
    // each, and 800 files 4,000 ms. This is an estimate taken apart from runTool, which main
    // allows for when it subtracts it.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(tool.program, {QStringLiteral("-v")});
        p.waitForFinished(-1);
    }
    return double(clock.nsecsElapsed()) / 1e6 / 20 * double(tool.calls.size());
}

// The calls run one after another, each waited for without a time limit, so the sum includes the
// start of each process. Output goes to the null device; a pipe would add the cost of reading it
// here.
double runTool(const Tool &tool)
{
    QElapsedTimer clock;
    clock.start();
    for (const QStringList &arguments : tool.calls) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(tool.program, arguments);
        p.waitForFinished(-1);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

// A download folder of only `files` (paths under `root`), the same files
// hard-linked into `into` under the same relative paths: the program indexes
// exactly what one tool reads.
bool linkedFolder(const QString &root, const QStringList &files, const QString &into)
{
    // The first failure ends it. A hard link needs both names on one file system and a target that
    // does not exist yet; main keeps both folders in the same new temporary directory. The file
    // dział8/rok2020/umowa20.docx under `root` gets that same path under `into`.
    for (const QString &file : files) {
        const QString target = into + QLatin1Char('/') + QDir(root).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- children

// Records the GUI thread's lateness: a 5 ms timer that notes how late each beat came.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(5);
        QObject::connect(&m_beat, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            // The gap runs from beat to beat and so includes the 5 ms interval: beats at 5, 10 and
            // 72 ms give gaps of 5, 5 and 62, and the last counts once in over50. A stall is seen
            // only at the beat that follows it.
            const qint64 gap = now - m_last;
            longest = std::max(longest, gap);
            if (gap > 50)
                ++over50;
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_beat.start();
    }
    qint64 longest = 0;
    int over50 = 0;

private:
    QTimer m_beat;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

// Runs in the process that runIndexChild starts. Half a second into the event loop a timer starts
// the index; the first `updated` prints a single line, which the parent reads with sscanf, and
// ends the process. A change to the line's format has to be made on both sides.
int childIndex(int argc, char **argv, const QString &folder, const QString &indexPath)
{
    QApplication app(argc, argv);
    SystemDesktop desktop;
    // The page the user watches while indexing runs, with its progress line.
    const QString appDir = QFileInfo(indexPath).path();
    DownloadsPage page(desktop, appDir);
    ContentIndex index(indexPath, folder);
    page.addContentSearch(index);
    page.resize(1200, 700);
    page.show();
    StallWatch watch;
    QElapsedTimer clock;
    qint64 rest = 0;
    QObject::connect(&index, &ContentIndex::updated, &app, [&] {
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("index %.1f rest %lld peak %lld stall %lld over50 %d\n", ms, rest, statusKb("VmHWM:"),
                    watch.longest, watch.over50);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(500, &app, [&] {
        // VmHWM is the highest value so far and does not fall, so the peak read at the end is at
        // least `rest`. It is taken after the page has had time to appear and before
        // index.start(), so that the page's own memory is not charged to the index.
        rest = statusKb("VmHWM:");
        watch.start();
        clock.start();
        index.start();
    });
    return app.exec();
}

// Runs as a chain of events with one request at a time: the first `updated` calls nextSearch, each
// `found` sets a timer for the next search, after 65 of them nextArrival takes over, and `indexed`
// for the awaited file sets a timer for the next file. When no file is left it prints the figures
// and quits. One clock serves both parts, which works only because they do not overlap.
int childSearch(int argc, char **argv, const QString &folder, const QString &indexPath, const QString &newPdfs)
{
    QApplication app(argc, argv);
    ContentIndex index(indexPath, folder);
    std::vector<double> searches, arrivals;
    // Words, inside words ("mowa", "ardó"), and phrases too short for the index ("ie", "żó").
    const QStringList phrases = {"umowa", "zaswiadczenie o zatrudnieniu", "Żyrardów", "zyrardow", "dokument numer 1234",
                                 "rekojmia kara umowna", "hipopotam", "ksiegowa", "pełnomocnictwo spółka", "mowa",
                                 "ardó", "ie", "żó"};
    std::vector<std::vector<double>> perPhrase(phrases.size());
    QStringList pending = QDir(newPdfs).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QElapsedTimer clock;
    int round = 0;
    QString arriving;
    std::function<void()> nextSearch, nextArrival;
    nextSearch = [&] {
        // Five rounds of the 13 phrases, which take turns, so that one phrase is not asked five
        // times in a row: round 14 asks phrases[1].
        if (round >= 5 * int(phrases.size())) {
            nextArrival();
            return;
        }
        clock.start();
        index.search(phrases[round % phrases.size()]);
    };
    // The first argument is not looked at: with a single request open, the answer belongs to
    // phrases[round % 13]. `round` goes up only here, after it has been used.
    QObject::connect(&index, &ContentIndex::found, &app, [&](int, const contentsearch::Result &result) {
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        searches.push_back(ms);
        perPhrase[round % phrases.size()].push_back(ms);
        if (round < int(phrases.size()))
            std::printf("phrase \"%s\": %d files found\n", qPrintable(phrases[round]), result.total);
        ++round;
        QTimer::singleShot(20, &app, nextSearch);
    });
    nextArrival = [&] {
        if (pending.isEmpty()) {
            for (qsizetype i = 0; i < phrases.size(); ++i) {
                const Stats p = stats(perPhrase[i]);
                std::printf("phrase \"%s\": %.2f ms [%.2f-%.2f]\n", qPrintable(phrases[i]), p.median, p.min,
                            p.max);
            }
            const Stats s = stats(searches), a = stats(arrivals);
            std::printf("search %.2f %.2f %.2f arrival %.1f %.1f %.1f\n", s.median, s.min, s.max, a.median, a.min,
                        a.max);
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        // The download's last step: the finished file takes its name in the folder.
        const QString name = pending.takeFirst();
        // The copy is made under a .part name and then renamed, so a half-written file does not
        // show up under its .pdf name. The clock starts after the rename: copying is not part of
        // the time. QFile::rename does not overwrite, so the name must be new in the folder.
        QDir().mkpath(folder + QStringLiteral("/Internet"));
        arriving = folder + QStringLiteral("/Internet/") + name;
        QFile::copy(newPdfs + QLatin1Char('/') + name, arriving + QStringLiteral(".part"));
        QFile::rename(arriving + QStringLiteral(".part"), arriving);
        clock.start();
        index.fileArrived(arriving);
    };
    QObject::connect(&index, &ContentIndex::indexed, &app, [&](const QString &path) {
        if (path != arriving)
            return;
        arrivals.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Let the folder watcher's own update pass before the next download ends.
        QTimer::singleShot(1500, &app, nextArrival);
    });
    QObject::connect(&index, &ContentIndex::updated, &app, [&] {
        // Later updates must not start the chain a second time, as two chains would share `round`
        // and the clock.
        static bool first = true;
        if (first) {
            first = false;
            nextSearch();
        }
    });
    index.start();
    return app.exec();
}

// One search, the first of a fresh process once its index is up to date:
// the read connection opened and the pages met for the first time.
int childFirstSearch(int argc, char **argv, const QString &folder, const QString &indexPath, const QString &phrase)
{
    QApplication app(argc, argv);
    ContentIndex index(indexPath, folder);
    QElapsedTimer clock;
    bool asked = false;
    QObject::connect(&index, &ContentIndex::updated, &app, [&] {
        if (asked)
            return;
        asked = true;
        clock.start();
        index.search(phrase);
    });
    QObject::connect(&index, &ContentIndex::found, &app, [&](int, const contentsearch::Result &) {
        std::printf("first %.3f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    index.start();
    return app.exec();
}

// Returns -1 on a failure, after printing the end of the child's error output. A child that could
// not be started leaves no output, so the sscanf test catches it even with an exit code of 0.
double runFirstSearchChild(const QProcessEnvironment &env, const QString &folder, const QString &indexPath,
                           const QString &phrase)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-first"), folder, indexPath, phrase});
    p.waitForFinished(-1);
    double ms = -1;
    if (p.exitCode() != 0 || std::sscanf(p.readAllStandardOutput().constData(), "first %lf", &ms) != 1)
        std::fprintf(stderr, "first search failed (%d): %s\n", p.exitCode(),
                     p.readAllStandardError().right(2000).constData());
    return ms;
}

struct Sample
{
    double ms = 0;
    qint64 rest = 0, peak = 0, stall = 0;
    int over50 = 0;
};

bool runIndexChild(const QProcessEnvironment &env, const QString &folder, const QString &indexPath, Sample &sample)
{
    // The index's write-ahead log and shared memory file go with it, so that the child starts from
    // nothing; a log left behind could be taken for that of the new database.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(indexPath + QLatin1String(suffix));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-index"), folder, indexPath});
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    long long rest = 0, peak = 0, stall = 0;
    if (p.exitCode() != 0
        || std::sscanf(out.constData(), "index %lf rest %lld peak %lld stall %lld over50 %d", &sample.ms, &rest, &peak,
                       &stall, &sample.over50) != 5) {
        std::fprintf(stderr, "index run failed (%d): %s\n", p.exitCode(), p.readAllStandardError().right(2000).constData());
        return false;
    }
    sample.rest = rest;
    sample.peak = peak;
    sample.stall = stall;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The child modes come first, before the QApplication below, since each child function makes
    // its own and a process can have only one at a time.
    if (argc >= 4 && QByteArray(argv[1]) == "--child-index")
        return childIndex(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 5 && QByteArray(argv[1]) == "--child-first")
        return childFirstSearch(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                QString::fromLocal8Bit(argv[4]));
    if (argc >= 5 && QByteArray(argv[1]) == "--child-search")
        return childSearch(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the PDF writer needs fonts
    // atoi gives 0 for text that is no number, and the lower limits then apply. At least one run
    // is needed, as stats cannot work on an empty list.
    const int runs = argc >= 2 ? std::max(1, atoi(argv[1])) : 3;
    const int files = argc >= 3 ? std::max(10, atoi(argv[2])) : 2000;
    const qint64 megabytes = argc >= 4 ? std::max(1, atoi(argv[3])) : 1000;
    for (const char *tool : {"pdftotext", "unzip"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "%s is needed as the anchor (scripts/install-deps.sh installs it)\n", tool);
            return 1;
        }

    // Holds the download folder, the new PDFs and the indexes, and is removed when main returns,
    // also on its early returns. The indexes lie beside the download folder, not inside it.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/bench_contentsearch-XXXXXX"));
    const QString folder = work.path() + QStringLiteral("/Pobrane");
    const QString indexPath = work.path() + QStringLiteral("/indeks-pobranych.db");
    QElapsedTimer generating;
    generating.start();
    const Folder made = generate(folder, files, megabytes);
    // Five new downloads of about 1 MB each, kept outside the folder until they "arrive".
    const QString newPdfs = work.path() + QStringLiteral("/nowe");
    QDir().mkpath(newPdfs);
    QRandomGenerator random(7);
    for (int i = 0; i < 5; ++i)
        writePdf(newPdfs + QStringLiteral("/nowy%1.pdf").arg(i), prose(random, 20000, 90000 + i),
                 noiseImage(random, 1000));
    std::printf("folder: %d files, %.0f MB (%lld PDF, %lld office packages), generated in %.0f s; new PDF %.2f MB\n",
                files, made.bytes / 1048576.0, qint64(made.pdfs.size()), qint64(made.packages.size()),
                generating.elapsed() / 1000.0, QFileInfo(newPdfs + QStringLiteral("/nowy0.pdf")).size() / 1048576.0);
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("machine load (1 min) %s on %d cores\n", loadavg.readAll().split(' ').value(0).constData(),
                    QThread::idealThreadCount());
    std::fflush(stdout);

    // Each tool over its own files, and the program over exactly those files
    // (hard links in folders of their own), then the program over the whole
    // folder, which holds plain text, RTF, old formats and scans as well.
    const Tool tools[] = {pdftotext(made), unzip(made)};
    // tools, kindFiles, kindNames and kindFolders share the index k: 0 for PDFs, 1 for packages. A
    // new kind needs an entry at the same place in each, and the loops and arrays of size 2
    // extended.
    const QStringList kindFiles[] = {made.pdfs, [&made] {
                                         QStringList packages;
                                         for (const auto &[file, entries] : made.packages)
                                             packages << file;
                                         return packages;
                                     }()};
    const char *kindNames[] = {"PDF", "office packages"};
    QString kindFolders[2];
    for (int k = 0; k < 2; ++k) {
        kindFolders[k] = work.path() + QStringLiteral("/rodzaj%1/Pobrane").arg(k);
        if (!linkedFolder(folder, kindFiles[k], kindFolders[k])) {
            std::fprintf(stderr, "cannot link the files of %s\n", kindNames[k]);
            return 1;
        }
    }
    const QString kindIndex = work.path() + QStringLiteral("/indeks-rodzaju.db");

    // These lists get one value per run. anchor, program, starts and whole are in seconds, stall
    // in milliseconds and aboveRest in MB; over50 is a count, and the others are plain ratios.
    std::vector<double> anchor[2], program[2], ratio[2], both, bothWork, starts, whole, stall, over50, aboveRest;
    for (int i = 0; i < runs; ++i) {
        double anchorMs = 0, programMs = 0, startedMs = 0;
        for (int k = 0; k < 2; ++k) {
            const double a = runTool(tools[k]);
            Sample s;
            if (!runIndexChild(env, kindFolders[k], kindIndex, s))
                return 1;
            anchor[k].push_back(a / 1000.0);
            program[k].push_back(s.ms / 1000.0);
            ratio[k].push_back(s.ms / a);
            anchorMs += a;
            programMs += s.ms;
            startedMs += toolStartsMs(tools[k]);
        }
        // The sums are divided, not the ratios averaged: 30 s against 20 s and 5 s against 10 s
        // give 35 / 30 = 1.17, where the mean of 1.5 and 0.5 would be 1.0. The longer job thus
        // weighs more.
        both.push_back(programMs / anchorMs);
        starts.push_back(startedMs / 1000.0);
        // The starts are measured apart, so their estimate can exceed the anchor's time; the limit
        // of 1 ms keeps the divisor above zero. With starts of 8 s the example above gives 35 / 22
        // = 1.59.
        bothWork.push_back(programMs / std::max(1.0, anchorMs - startedMs));
        Sample s;
        // The index of the last run stays at indexPath and is what the search children open below,
        // so these runs have to come before them.
        if (!runIndexChild(env, folder, indexPath, s))
            return 1;
        whole.push_back(s.ms / 1000.0);
        stall.push_back(double(s.stall));
        over50.push_back(s.over50);
        aboveRest.push_back((s.peak - s.rest) / 1024.0);
        std::printf("run %d: PDF %.1f s against pdftotext %.1f s, packages %.1f s against unzip -p %.1f s; "
                    "whole folder %.1f s, longest stall %lld ms, memory at rest %.0f MB, peak %.0f MB\n",
                    i + 1, program[0].back(), anchor[0].back(), program[1].back(), anchor[1].back(), s.ms / 1000.0,
                    s.stall, s.rest / 1024.0, s.peak / 1024.0);
        std::fflush(stdout);
    }

    // The first search of a fresh process, a common word, a rare pair and a phrase too short for the index.
    const QStringList firstPhrases = {"umowa", "rekojmia kara umowna", "ie"};
    std::vector<std::vector<double>> firstSearch(firstPhrases.size());
    for (int i = 0; i < runs; ++i)
        for (qsizetype f = 0; f < firstPhrases.size(); ++f) {
            const double ms = runFirstSearchChild(env, folder, indexPath, firstPhrases[f]);
            if (ms < 0)
                return 1;
            firstSearch[f].push_back(ms);
        }

    // Read before the next child adds its five PDFs to the folder and the index.
    std::printf("index file %.1f MB for %.0f MB of files\n", QFileInfo(indexPath).size() / 1048576.0,
                made.bytes / 1048576.0);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child-search"), folder, indexPath, newPdfs});
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    double sm = 0, smin = 0, smax = 0, am = 0, amin = 0, amax = 0;
    // The child's lines for each phrase come before its summary line and are passed on as they
    // are. The summary is found by its first word, so no phrase in childSearch may contain
    // "search" followed by a space.
    const int at = out.indexOf("search ");
    std::printf("%s", out.left(at).constData());
    if (at < 0 || std::sscanf(out.constData() + at, "search %lf %lf %lf arrival %lf %lf %lf", &sm, &smin, &smax, &am,
                              &amin, &amax) != 6) {
        std::fprintf(stderr, "search run failed (%d): %s\n", p.exitCode(), p.readAllStandardError().right(2000).constData());
        return 1;
    }

    std::printf("\nfirst full index, %d runs (fresh process and index each, interleaved), median [min-max]:\n", runs);
    for (int k = 0; k < 2; ++k) {
        const Stats a = stats(anchor[k]), g = stats(program[k]), r = stats(ratio[k]);
        std::printf("  %-16s %-12s %6.1f s [%.1f-%.1f], program %6.1f s [%.1f-%.1f], ratio %.2f [%.2f-%.2f]\n",
                    kindNames[k], qPrintable(tools[k].program + (k ? QStringLiteral(" -p") : QString())), a.median,
                    a.min, a.max, g.median, g.min, g.max, r.median, r.min, r.max);
    }
    const Stats b = stats(both), w = stats(bothWork), ts = stats(starts), h = stats(whole), st = stats(stall),
                o = stats(over50), m = stats(aboveRest);
    std::printf("  ratio over both, the same files  %7.2f   [%.2f-%.2f] (goal <= 2)\n", b.median, b.min, b.max);
    std::printf("  the tools' own starts (-v)       %7.1f s [%.1f-%.1f], one per file\n", ts.median, ts.min, ts.max);
    std::printf("  ratio without those starts       %7.2f   [%.2f-%.2f]\n", w.median, w.min, w.max);
    std::printf("  program over the whole folder    %7.1f s [%.1f-%.1f]\n", h.median, h.min, h.max);
    std::printf("while it indexes the whole folder:\n");
    std::printf("  longest GUI-thread stall         %7.0f ms [%.0f-%.0f] (goal <= 50 ms)\n", st.median, st.min, st.max);
    std::printf("  stalls over 50 ms                %7.0f    [%.0f-%.0f] (goal 0)\n", o.median, o.min, o.max);
    std::printf("  peak memory above rest           %7.1f MB [%.1f-%.1f] (goal <= 100 MB)\n", m.median, m.min, m.max);
    for (qsizetype f = 0; f < firstPhrases.size(); ++f) {
        const Stats fs = stats(firstSearch[f]);
        std::printf("first search in a fresh process, \"%s\" %.2f ms [%.2f-%.2f]\n", qPrintable(firstPhrases[f]),
                    fs.median, fs.min, fs.max);
    }
    // 65 and 13 are written out here and have to follow the phrase list and the five rounds in
    // childSearch.
    std::printf("search (65 searches of 13 phrases) %7.2f ms [%.2f-%.2f] (goal <= 50 ms)\n", sm, smin, smax);
    std::printf("new 1 MB PDF indexed after its download ended %5.1f ms [%.1f-%.1f] (goal <= 200 ms)\n", am, amin, amax);
    // The goals are printed, not enforced: 0 means that the measurements were completed, whatever
    // their figures.
    return 0;
}
