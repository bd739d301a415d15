/*
 * Tests the search index over a folder of files end to end: each test writes files into a
 * temporary folder, lets ContentIndex read them, and compares what a search returns. One test
 * bypasses the index and calls TextExtractor directly, to check what is read from a single file.
 * The index answers by signals, so the helpers set up a QSignalSpy first, then make the call, then
 * wait. Files have to be in place, with their modification times set, before the pass that should
 * see them, since the results are listed newest first. A few checks open the index file with
 * SQLite itself, either to plant an older or damaged one or to see what is left in it.
 */
#include "documents/contentindex/contentindex.h"
#include "documents/contentindex/indexdatabase.h"
#include "documents/contentindex/textextractor.h"

#include "tests/common/samplefiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using contentsearch::Hit;
using contentsearch::Result;

namespace {

// The names of the files found, in the order listed.
QStringList names(const Result &result)
{
    QStringList out;
    for (const Hit &hit : result.hits)
        out << hit.path.section(QLatin1Char('/'), -1);
    return out;
}

// Looks for the name as a substring of the process's memory map, so part of a library's file name
// is enough. It relies on Linux's /proc, and it also returns false when the map cannot be opened.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// These bytes are not valid UTF-8: 0xBF directly after "a" is a continuation byte with no lead
// byte before it. A reader has to fall back to the code page to get the Polish letters.
const QByteArray cp1250Text("Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 w kasie nr 5\n"); // "Zażółć gęślą jaźń ..."

}

class TestContentIndex : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> appDir;
    // Declared after appDir, so that even without cleanup() it would be destroyed first, while the
    // folder still exists.
    std::unique_ptr<ContentIndex> index;

    // Without an argument this is the indexed folder itself, with a trailing slash. Hit::path is
    // relative to this folder, so a test compares it with "pisma/list.txt", not with the full
    // path.
    QString downloads(const QString &relative = {}) const { return appDir->path() + "/Pobrane/" + relative; }
    // The database lies beside the indexed folder, not inside it, so writing to it does not change
    // the folder being indexed.
    QString indexPath() const { return appDir->path() + "/indeks-pobranych.db"; }

    // The files a test wants in the first pass must be written before this call. The spy is
    // connected before start(), so an early signal is not lost. A failed QVERIFY returns from this
    // helper only: the test is marked as failed, but its caller carries on.
    void startIndex()
    {
        index = std::make_unique<ContentIndex>(indexPath(), downloads());
        QSignalSpy updated(index.get(), &ContentIndex::updated);
        index->start();
        QVERIFY(updated.wait(20000));
    }

    // Brings the index up to date with the folder and waits for it.
    void refresh()
    {
        QSignalSpy updated(index.get(), &ContentIndex::updated);
        index->refresh();
        QVERIFY(updated.wait(20000));
    }

    // How many texts the index file's trigram index holds `trigram` for, read
    // straight from the file: a text replaced or deleted must leave it too.
    int textsIndexedWith(const QString &trigram) const
    {
        sqlite3 *db = nullptr;
        // Stays -1 when opening, preparing, binding or stepping fails, so a check for 0 cannot
        // pass because the query never ran.
        int count = -1;
        // Read-only, so a missing index file is an error here instead of being created empty.
        if (sqlite3_open_v2(QFile::encodeName(indexPath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *query = nullptr;
            // The double quotes make the characters one FTS5 string, so none of them is taken as
            // query syntax. A trigram tokenizer yields nothing for fewer than three characters, so
            // the argument must have at least three.
            const QByteArray match = '"' + trigram.toUtf8() + '"';
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM szukane WHERE szukane MATCH ?", -1, &query, nullptr) == SQLITE_OK
                && sqlite3_bind_text(query, 1, match.constData(), int(match.size()), SQLITE_TRANSIENT) == SQLITE_OK
                && sqlite3_step(query) == SQLITE_ROW)
                count = sqlite3_column_int(query, 0);
            // The statement has to be finalized before the connection is closed, or sqlite3_close
            // refuses with SQLITE_BUSY. Finalizing null, as after a failed prepare, does nothing.
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return count;
    }

    // Runs one search and waits for its answer. A timeout, or an answer bearing another ticket,
    // gives a default Result, so callers compare its contents and need no separate error case.
    Result search(const QString &phrase)
    {
        QSignalSpy found(index.get(), &ContentIndex::found);
        const int ticket = index->search(phrase);
        if (!found.wait(10000))
            return {};
        const auto args = found.takeLast();
        // The signal carries the ticket first and the Result second. The ticket ties the answer to
        // this very call.
        return args.at(0).toInt() == ticket ? args.at(1).value<Result>() : Result();
    }

private slots:
    // QtTest runs this before every test function and again before every data row, so each row
    // starts with an empty folder and no index file.
    void init()
    {
        appDir = std::make_unique<QTemporaryDir>();
        QVERIFY(appDir->isValid());
        QVERIFY(QDir().mkpath(downloads()));
    }

    void cleanup()
    {
        // The index goes first because its database and the folder it reads are inside appDir,
        // which QTemporaryDir deletes from disk on destruction.
        index.reset();
        appDir.reset();
    }

    // The PDF and ZIP libraries are mapped only when a file needs them.
    void textFilesMapNoDocumentLibrary()
    {
        // The memory map belongs to the whole process, not to one test, so this only proves
        // something while nothing has loaded the module yet. QtTest runs the slots in the order
        // declared, which puts this test first unless others are chosen on the command line.
        if (mapped("biuro_extract"))
            QSKIP("an earlier test already loaded the extraction module");
        QVERIFY(samplefiles::writeBytes(downloads("a.txt"), "tekst"));
        startIndex();
        QVERIFY(!mapped("biuro_extract"));
        QVERIFY(!mapped("libpoppler"));
        // Only a docx is added, yet libpoppler is expected in the map as well: both libraries
        // arrive together, not separately for each format.
        QVERIFY(samplefiles::writeDocx(downloads("b.docx"), {"dokument"}));
        refresh();
        QVERIFY(mapped("biuro_extract"));
        QVERIFY(mapped("libpoppler"));
    }

    // Every kind of file the index reads, written here, and what it yields.
    void readsEachKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("phrase"); // in the text read; empty: no text expected

        QTest::newRow("pdf") << "umowa.pdf" << int(FileState::Indexed) << "Umowa o dzieło nr 7";
        QTest::newRow("docx") << "zlecenie.docx" << int(FileState::Indexed) << "Zaświadczenie o zatrudnieniu";
        QTest::newRow("odt") << "wniosek.odt" << int(FileState::Indexed) << "Wniosek o urlop wypoczynkowy";
        // The two values are written to separate cells, so the phrase matches only if the
        // extractor puts some blank between them. A tab or line break will do, as the text is
        // simplified before comparing.
        QTest::newRow("ods, cells apart") << "place.ods" << int(FileState::Indexed) << "Kowalski 1200 zł";
        QTest::newRow("xlsx") << "lista.xlsx" << int(FileState::Indexed) << "Świadczenia socjalne";
        // 2024 is not among the strings handed to writeXlsx below, so it has to come from what
        // that helper puts in the workbook itself.
        QTest::newRow("xlsx own value") << "lista.xlsx" << int(FileState::Indexed) << "2024";
        QTest::newRow("rtf") << "pismo.rtf" << int(FileState::Indexed) << "Łódź, ul. Żółta";
        QTest::newRow("txt utf-8") << "notatka.txt" << int(FileState::Indexed) << "Pełnomocnictwo szczególne";
        QTest::newRow("txt cp1250") << "stary.txt" << int(FileState::Indexed) << "Zażółć gęślą jaźń";
        QTest::newRow("csv") << "kasa.csv" << int(FileState::Indexed) << "Wpłata;Kowalski";
        // The two old formats and the picture all get the same four bytes from the last branch of
        // readsEachKind(), so the different states expected here can only come from the file name.
        QTest::newRow("old doc") << "stary.doc" << int(FileState::NameOnly) << "";
        QTest::newRow("old xls") << "stary.xls" << int(FileState::NameOnly) << "";
        QTest::newRow("damaged pdf") << "zepsuty.pdf" << int(FileState::Unreadable) << "";
        QTest::newRow("docx not a zip") << "zepsuty.docx" << int(FileState::Unreadable) << "";
        // A sound ZIP archive that holds just readme.txt: opening the container is not enough, the
        // document part must be there too.
        QTest::newRow("docx without its text") << "pusty.docx" << int(FileState::Unreadable) << "";
        QTest::newRow("rtf that is not rtf") << "zepsuty.rtf" << int(FileState::Unreadable) << "";
        QTest::newRow("over 50 MB") << "ogromny.txt" << int(FileState::TooLarge) << "";
        QTest::newRow("picture") << "skan.jpg" << int(FileState::NotDocument) << "";
    }

    void readsEachKind()
    {
        QFETCH(QString, file);
        QFETCH(int, state);
        QFETCH(QString, phrase);
        const QString path = downloads(file);
        if (file == "umowa.pdf")
            QVERIFY(samplefiles::writePdf(path, {"Strona pierwsza", "Umowa o dzieło nr 7\nzawarta w Łodzi"}));
        else if (file == "zlecenie.docx")
            QVERIFY(samplefiles::writeDocx(path, {"Firma", "Zaświadczenie o zatrudnieniu"}));
        else if (file == "wniosek.odt")
            QVERIFY(samplefiles::writeOdt(path, {"Wniosek o urlop wypoczynkowy"}));
        else if (file == "place.ods")
            QVERIFY(samplefiles::writeOds(path, {{"Nazwisko", "Kwota"}, {"Kowalski", "1200 zł"}}));
        else if (file == "lista.xlsx")
            QVERIFY(samplefiles::writeXlsx(path, {"Imię", "Świadczenia socjalne"}));
        else if (file == "pismo.rtf")
            QVERIFY(samplefiles::writeBytes(path, "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}"
                                                  "{\\info{\\title Tytu\\'b3}}\\f0 \\'a3\\'f3d\\'9f, ul. "
                                                  "\\u379?\\'f3\\u322?ta\\par}"));
        else if (file == "notatka.txt")
            QVERIFY(samplefiles::writeBytes(path, QString("Pełnomocnictwo szczególne\n").toUtf8()));
        else if (file == "stary.txt")
            QVERIFY(samplefiles::writeBytes(path, cp1250Text));
        else if (file == "kasa.csv")
            QVERIFY(samplefiles::writeBytes(path, QString("Rodzaj;Nazwisko\nWpłata;Kowalski\n").toUtf8()));
        else if (file == "zepsuty.pdf")
            QVERIFY(samplefiles::writeBytes(path, "%PDF-1.4\n1 0 obj <<\nto nie jest PDF"));
        else if (file == "zepsuty.docx")
            QVERIFY(samplefiles::writeBytes(path, "PK\x03\x04 urwany plik"));
        else if (file == "pusty.docx")
            QVERIFY(samplefiles::writeZip(path, {{"readme.txt", "nic"}}));
        else if (file == "zepsuty.rtf")
            QVERIFY(samplefiles::writeBytes(path, "zwykły tekst"));
        else if (file == "ogromny.txt") {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            // One byte past the limit. Resizing extends the file without the test having to write
            // that much data, and the QFile closes at the end of this block, before the extractor
            // opens the path.
            QVERIFY(big.resize(contentlimits::maxFileSize + 1));
        } else
            QVERIFY(samplefiles::writeBytes(path, QByteArray("\xff\xd8\xff\xe0", 4)));

        TextExtractor extractor;
        // The caller supplies the size, here taken from the disk after the file has been written.
        const TextExtractor::Result read = extractor.extract(path, QFileInfo(path).size());
        QCOMPARE(int(read.state), state);
        // simplified() turns each run of blanks and line breaks into one space, so the layout of a
        // PDF page or a sheet does not affect the match. Rows with an empty phrase check the state
        // alone.
        if (!phrase.isEmpty())
            QVERIFY2(read.text.simplified().contains(phrase), qPrintable(read.text));
    }

    // Case never counts; a phrase without Polish letters finds them too, one with them finds exactly them.
    void findsPhrase_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("as written") << "Żółw" << QStringList{"zolw.docx"};
        QTest::newRow("other case") << "żÓŁW" << QStringList{"zolw.docx"};
        // The order matters in every row, newest first. zolwie.odt is made five minutes newer than
        // zolw.docx below, so it comes first whenever both match.
        QTest::newRow("without Polish letters") << "zolw" << QStringList{"zolwie.odt", "zolw.docx"};
        QTest::newRow("plain upper case") << "ZOLW" << QStringList{"zolwie.odt", "zolw.docx"};
        // "o" and "ó" are different letters once the phrase has a Polish letter: "żołw" fits
        // "Żołwie" but neither "Żółw" nor the plain "zolw".
        QTest::newRow("other Polish letters") << "żołw" << QStringList{"zolwie.odt"};
        QTest::newRow("two words") << "umowa najmu" << QStringList{"najem.pdf"};
        // The file name "najem" does not contain "najm", so this hit must come from the text
        // "NAJMU".
        QTest::newRow("start of a word") << "najm" << QStringList{"najem.pdf"};
        QTest::newRow("inside a word") << "mowa" << QStringList{"najem.pdf"};
        QTest::newRow("inside a word, without Polish letters") << "OLW" << QStringList{"zolwie.odt", "zolw.docx"};
        QTest::newRow("inside a word, with Polish letters") << "ółw" << QStringList{"zolw.docx"};
        // Shorter than three characters, so a trigram lookup cannot answer it, yet it must still
        // find "kasie", "Żołwie" and "idzie".
        QTest::newRow("two letters") << "ie" << QStringList{"kasa.txt", "zolwie.odt", "zolw.docx"};
        QTest::newRow("two letters inside a word") << "ja" << QStringList{"kasa.txt"};
        QTest::newRow("two Polish letters") << "Żo" << QStringList{"zolwie.odt"};
        QTest::newRow("one letter") << "ź" << QStringList{"kasa.txt"};
        QTest::newRow("words in another order") << "najmu umowa" << QStringList{};
        QTest::newRow("cp1250 text") << "gesla" << QStringList{"kasa.txt"};
        // The content of an old .doc is not read, so the name alone produces this hit.
        QTest::newRow("name of an old doc") << "regulamin" << QStringList{"regulamin.doc"};
        QTest::newRow("nothing") << "hipopotam" << QStringList{};
    }

    void findsPhrase()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, found);
        QVERIFY(samplefiles::writeDocx(downloads("a/zolw.docx"), {"Mały Żółw idzie"}));
        QVERIFY(samplefiles::writeOdt(downloads("b/c/zolwie.odt"), {"Żołwie i zolw bez kresek"}));
        QVERIFY(samplefiles::writePdf(downloads("najem.pdf"), {"UMOWA NAJMU lokalu"}));
        QVERIFY(samplefiles::writeBytes(downloads("kasa.txt"), cp1250Text));
        QVERIFY(samplefiles::writeBytes(downloads("regulamin.doc"), "\xd0\xcf\x11\xe0 stary format"));
        // The newest file is listed first.
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        // Both times lie a day back, ten and five minutes before base. The other files keep the
        // time they were just written and are therefore newer, which is why kasa.txt leads the row
        // for "ie".
        for (const auto &[file, age] : QList<QPair<QString, int>>{{"a/zolw.docx", 10}, {"b/c/zolwie.odt", 5}}) {
            QFile f(downloads(file));
            // setFileTime needs an open file, and ReadWrite opens it without truncating it, as
            // WriteOnly would.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(base.addSecs(-age * 60), QFileDevice::FileModificationTime));
        }
        startIndex();
        QCOMPARE(names(search(phrase)), found);
    }

    // The line around the phrase, the phrase marked as it stands in the text.
    void hitShowsItsLineWithThePhraseMarked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("marked");
        const QString line = "W załączeniu przesyłam Zaświadczenie o niekaralności.";
        const QString letter = "Nagłówek\n" + line + "\nStopka";
        // The phrase is typed without Polish letters and in lower case, but the marked part is
        // expected in the spelling of the text.
        QTest::newRow("words") << letter << "zaswiadczenie o" << line << "Zaświadczenie o";
        QTest::newRow("inside a word") << letter << "ŚWIADCZ" << line << "świadcz";
        QTest::newRow("blanks typed twice") << letter << "przesylam   zaswiadczenie" << line << "przesyłam Zaświadczenie";
        // The match runs over the line end, so the context joins both lines with a space. Its
        // beginning is cut: 34 characters stay before the match, and "…" replaces "W zał".
        QTest::newRow("across a line break") << letter << "niekaralnosci. stopka"
                                             << "…ączeniu przesyłam Zaświadczenie o niekaralności. Stopka"
                                             << "niekaralności. Stopka";
        // Thousands of blanks and a form feed precede the line. The context must still be that
        // line alone, and the mark must not shift because of the blanks skipped.
        QTest::newRow("after a long run of blanks") << "Strona 1" + QString(6000, ' ') + "\f\nUmowa najmu lokalu"
                                                    << "najmu" << "Umowa najmu lokalu" << "najmu";
    }

    void hitShowsItsLineWithThePhraseMarked()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QString, context);
        QFETCH(QString, marked);
        QVERIFY(samplefiles::writeBytes(downloads("pisma/list.txt"), text.toUtf8()));
        startIndex();
        const Result result = search(phrase);
        // Ends the test on an empty result, before first() would be called on an empty list.
        QCOMPARE(result.hits.size(), 1);
        const Hit &hit = result.hits.first();
        QCOMPARE(hit.path, QString("pisma/list.txt"));
        QVERIFY(hit.inText);
        QCOMPARE(hit.context, context);
        // markStart and markLength count characters within the context, not within the whole text
        // of the file.
        QCOMPARE(hit.context.mid(hit.markStart, hit.markLength), marked);
    }

    // Every file found is counted, the first hundred listed: those found in the text first, newest first.
    void manyFilesFoundAreCountedAndTheFirstListed()
    {
        const QDateTime base = QDateTime::currentDateTime().addDays(-1);
        for (int i = 0; i < 103; ++i) {
            // Three digits padded with zeros, so 7 becomes 007.txt.
            const QString file = downloads(QString("faktury/%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            QVERIFY(samplefiles::writeBytes(file, QString("Faktura VAT nr %1").arg(i).toUtf8()));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // One second apart, so the order is definite: 102.txt is the newest and 000.txt the
            // oldest. With a hundred listed, the last is 003.txt, and 000 to 002 are only counted.
            QVERIFY(f.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime));
        }
        // Written last and left with the current time, so it is newer than all the others. It
        // matches by name only and must still rank behind the files matched in their text.
        QVERIFY(samplefiles::writeBytes(downloads("faktura-stara.doc"), "\xd0\xcf\x11\xe0"));
        startIndex();
        const Result result = search("vat");
        QCOMPARE(result.total, 103);
        QCOMPARE(result.hits.size(), 100);
        QCOMPARE(names(result).first(), QString("102.txt"));
        QCOMPARE(names(result).last(), QString("003.txt"));
        const Result withName = search("faktur");
        // The 103 texts plus the one name match. The texts alone fill the hundred places, so the
        // .doc is counted but not listed; the narrower search below shows that it can be found.
        QCOMPARE(withName.total, 104);
        QCOMPARE(withName.hits.size(), 100);
        QVERIFY(!names(withName).contains("faktura-stara.doc"));
        QCOMPARE(search("faktura-stara").total, 1);
    }

    // An index made by an earlier version, its files recorded as read, is made anew in the current layout.
    void indexOfAnEarlierLayoutIsMadeAnew()
    {
        QVERIFY(samplefiles::writeBytes(downloads("umowa.txt"), "Umowa dostawy"));
        // The real size and modification time go into the old table, so umowa.txt looks unchanged.
        // An index that trusted those records would not read it again.
        const QFileInfo info(downloads("umowa.txt"));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(indexPath()).constData(), &db), SQLITE_OK);
        // The older layout splits the text into whole words, where the current one uses trigrams,
        // and user_version is set to 1.
        const QByteArray earlier =
            "CREATE TABLE pliki(id INTEGER PRIMARY KEY, sciezka TEXT NOT NULL UNIQUE, rozmiar INTEGER NOT NULL, "
            "zmiana INTEGER NOT NULL, stan INTEGER NOT NULL);"
            "CREATE TABLE teksty(id INTEGER PRIMARY KEY, tresc TEXT NOT NULL);"
            "CREATE VIRTUAL TABLE szukane USING fts5(tekst, tokenize='unicode61 remove_diacritics 0');"
            "INSERT INTO pliki VALUES(1, 'umowa.txt', " + QByteArray::number(info.size()) + ", "
            + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ", " + QByteArray::number(int(FileState::Indexed))
            + ");"
            "INSERT INTO teksty VALUES(1, 'Umowa dostawy');"
            "INSERT INTO szukane(rowid, tekst) VALUES(1, 'umowa dostawy');"
            "PRAGMA user_version=1;";
        // The result is kept and compared only after closing, because a failing QCOMPARE leaves
        // the function at once and would leave the database open.
        const int rc = sqlite3_exec(db, earlier.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        startIndex();
        // "ostaw" lies inside "dostawy", which a whole-word index cannot find, so the hit shows
        // that the text was indexed anew.
        QCOMPARE(names(search("ostaw")), QStringList{"umowa.txt"});
    }

    void changedFileIsReadAgain()
    {
        QVERIFY(samplefiles::writeDocx(downloads("umowa.docx"), {"Umowa zlecenia"}));
        startIndex();
        QCOMPARE(names(search("zlecenia")), QStringList{"umowa.docx"});
        QVERIFY(samplefiles::writeDocx(downloads("umowa.docx"), {"Umowa o pracę na czas nieokreślony"}));
        QFile f(downloads("umowa.docx"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Both versions may be written within the same moment, so the time is moved five seconds
        // ahead to make sure it differs from the recorded one.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        refresh();
        QCOMPARE(names(search("zlecenia")), QStringList{});
        QCOMPARE(names(search("nieokreslony")), QStringList{"umowa.docx"});
        // "zle" occurs only in the old text and "eok" only in the new one ("nieokreślony"). Asking
        // the index file directly reveals leftovers that a search result might not show.
        QCOMPARE(textsIndexedWith("zle"), 0);
        QCOMPARE(textsIndexedWith("eok"), 1);
    }

    void deletedFileIsForgotten()
    {
        QVERIFY(samplefiles::writeOdt(downloads("x/wniosek.odt"), {"Wniosek o zwrot"}));
        startIndex();
        QCOMPARE(names(search("zwrot")), QStringList{"wniosek.odt"});
        QVERIFY(QFile::remove(downloads("x/wniosek.odt")));
        refresh();
        QCOMPARE(names(search("zwrot")), QStringList{});
        // "wniosek" is in the file name as well as in the text, so the record of the name has to
        // be gone too.
        QCOMPARE(names(search("wniosek")), QStringList{});
        QCOMPARE(textsIndexedWith("zwr"), 0);
    }

    // Files found by name whose text could not be read say why, and are counted.
    void unreadableFilesAreListedByName()
    {
        QVERIFY(samplefiles::writeBytes(downloads("faktura.pdf"), "%PDF-1.4 urwany"));
        QVERIFY(samplefiles::writeBytes(downloads("faktura.xls"), "\xd0\xcf\x11\xe0"));
        QVERIFY(samplefiles::writeBytes(downloads("faktura.txt"), "Faktura VAT"));
        startIndex();
        const Result result = search("faktura");
        // Counts the PDF and the XLS, whose text was not read; faktura.txt was searched and is
        // left out.
        QCOMPARE(result.unsearched, 2);
        QMap<QString, int> states;
        for (const Hit &hit : result.hits)
            states[hit.path] = int(hit.state);
        // The default of -1 marks a file missing from the hits, so the comparison fails clearly
        // instead of seeing a made-up state of 0.
        QCOMPARE(states.value("faktura.pdf", -1), int(FileState::Unreadable));
        QCOMPARE(states.value("faktura.xls", -1), int(FileState::NameOnly));
        QCOMPARE(states.value("faktura.txt", -1), int(FileState::Indexed));
    }

    // The index holds nothing of its own: a damaged or missing file is made anew from the folder.
    void damagedIndexIsMadeAnew_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbage") << QByteArray(8192, '\x5a');
        // SQLite opens a file of zero length as a new database without tables, so here opening
        // succeeds and only the layout is missing.
        QTest::newRow("empty") << QByteArray();
        // Just the 15 visible characters that begin a SQLite file, with nothing of the header
        // after them.
        QTest::newRow("another database") << QByteArray("SQLite format 3");
    }

    void damagedIndexIsMadeAnew()
    {
        QFETCH(QByteArray, content);
        QVERIFY(samplefiles::writeBytes(downloads("umowa.txt"), "Umowa dostawy"));
        QVERIFY(samplefiles::writeBytes(indexPath(), content));
        startIndex();
        QCOMPARE(names(search("dostawy")), QStringList{"umowa.txt"});
    }

    void secondStartReadsOnlyWhatChanged()
    {
        QVERIFY(samplefiles::writeBytes(downloads("a.txt"), "pierwszy"));
        QVERIFY(samplefiles::writeBytes(downloads("b.txt"), "drugi"));
        startIndex();
        // The first index is closed before the second opens the same database, and c.txt is added
        // while neither is running.
        index.reset();
        QVERIFY(samplefiles::writeBytes(downloads("c.txt"), "trzeci"));
        // Done by hand instead of through startIndex(), because the progress spy must be connected
        // before start().
        index = std::make_unique<ContentIndex>(indexPath(), downloads());
        QSignalSpy progress(index.get(), &ContentIndex::progress);
        QSignalSpy updated(index.get(), &ContentIndex::updated);
        index->start();
        QVERIFY(updated.wait(20000));
        // The last progress signal gives 1 as its second value: of the three files only c.txt is
        // new. a.txt and b.txt are still found below, from what the first run stored.
        QCOMPARE(progress.last().at(1).toInt(), 1);
        QCOMPARE(names(search("drugi")), QStringList{"b.txt"});
        QCOMPARE(names(search("trzeci")), QStringList{"c.txt"});
    }

    void arrivedFileIsIndexedAtOnce()
    {
        startIndex();
        QVERIFY(samplefiles::writePdf(downloads("Internet/decyzja.pdf"), {"Decyzja podatkowa"}));
        // Waits for indexed, not updated: the single file is announced through fileArrived(), and
        // no refresh of the folder is asked for.
        QSignalSpy indexed(index.get(), &ContentIndex::indexed);
        index->fileArrived(downloads("Internet/decyzja.pdf"));
        QVERIFY(indexed.wait(10000));
        QCOMPARE(names(search("decyzja podatkowa")), QStringList{"decyzja.pdf"});
    }

    void folderChangesAreNoticed()
    {
        // The subfolder exists before the start, so the first pass can see it; only the file
        // inside it comes later.
        QVERIFY(QDir().mkpath(downloads("wzory")));
        startIndex();
        QVERIFY(samplefiles::writeBytes(downloads("wzory/pelnomocnictwo.txt"), "Pełnomocnictwo ogólne"));
        // Nothing tells the index about the file, so there is no call to wait on. The search is
        // repeated until the file turns up or ten seconds have passed.
        QTRY_COMPARE_WITH_TIMEOUT(names(search("pelnomocnictwo ogolne")), QStringList{"pelnomocnictwo.txt"}, 10000);
    }

};

// Supplies main() with an application object, whose event loop the spies need while waiting. The
// class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestContentIndex)
#include "test_contentindex.moc"
