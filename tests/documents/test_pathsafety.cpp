/*
 * Checks which folder and file names are accepted as documents and how a name suggested by a
 * server is made fit for saving. One table gives isSafeDocument() a folder and a name with the
 * expected verdict. The other gives safeFileName() a raw name and compares the result, which must
 * then pass isSafeName() too. Both work on strings alone and create no files.
 */
#include "documents/pathsafety.h"

#include <QtTest>

class TestPathSafety : public QObject
{
    Q_OBJECT

private slots:
    void documentRow_data();
    void documentRow();
    void serverSuggestedName_data();
    void serverSuggestedName();
};

void TestPathSafety::documentRow_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<bool>("safe");

    // Ordinary rows.
    QTest::newRow("top level") << "" << "umowa.doc" << true;
    QTest::newRow("nested, Polish letters") << "Umowy\\Zażółć gęślą\\" << "Wzór nr 1.docx" << true;
    // The backslash after the last folder is optional.
    QTest::newRow("no closing separator") << "CIT\\2015" << "cit-8.pdf" << true;
    // Two dots are refused only when they make up a whole component, not inside a longer name.
    QTest::newRow("dots inside names") << "v1.2\\" << "a..b.pdf" << true;
    // Only exact device names are refused: "CONSOLE" merely starts with one, "COM10" has a digit
    // too many, and "LPT0" lies outside 1 to 9.
    QTest::newRow("device-like but longer") << "CONSOLE\\COM10\\" << "LPT0.txt" << true;

    // Climbing out or absolute.
    QTest::newRow("dot-dot folder") << "..\\..\\" << "x.exe" << false;
    // One step down and two up ends above the starting folder, so looking at the first component
    // alone is not enough.
    QTest::newRow("dot-dot in the middle") << "a\\..\\..\\" << "x.doc" << false;
    QTest::newRow("dot folder") << ".\\" << "x.doc" << false;
    QTest::newRow("dot-dot name") << "a\\" << ".." << false;
    QTest::newRow("leading backslash") << "\\Windows\\" << "x.doc" << false;
    QTest::newRow("UNC path") << "\\\\serwer\\udzial\\" << "x.doc" << false;
    QTest::newRow("slash in folder") << "a/../../" << "x.doc" << false;
    QTest::newRow("leading slash") << "/etc\\" << "passwd" << false;
    QTest::newRow("drive letter") << "C:\\Windows\\" << "x.doc" << false;
    QTest::newRow("empty component") << "a\\\\b\\" << "x.doc" << false;
    QTest::newRow("only a separator") << "\\" << "x.doc" << false;

    // File names.
    QTest::newRow("empty name") << "a\\" << "" << false;
    QTest::newRow("slash in name") << "" << "../x.doc" << false;
    QTest::newRow("backslash in name") << "" << "..\\x.doc" << false;
    // On NTFS a colon after the file name addresses an alternate stream of that file.
    QTest::newRow("stream") << "" << "x.doc:ukryty" << false;
    // Windows drops dots and blanks at the end of a name, so the file created would differ from
    // the name that was checked.
    QTest::newRow("trailing dot") << "" << "x.doc." << false;
    QTest::newRow("trailing space") << "" << "x.doc " << false;
    QTest::newRow("folder with trailing dot") << "a.\\" << "x.doc" << false;
    QTest::newRow("control character") << "" << QStringLiteral("x\ny.doc") << false;
    // The length of 7 is passed explicitly, otherwise the string would end at the nul and hold
    // just "x".
    QTest::newRow("nul character") << "" << QString::fromLatin1("x\0y.doc", 7) << false;
    for (const char *bad : {"<", ">", "\"", "|", "?", "*"})
        QTest::newRow(qPrintable(QStringLiteral("reserved %1").arg(QLatin1String(bad))))
            << "" << QStringLiteral("x%1.doc").arg(QLatin1String(bad)) << false;

    // Device names, any case, with or without an extension.
    QTest::newRow("CON") << "" << "CON" << false;
    QTest::newRow("con.txt") << "" << "con.txt" << false;
    // The part before the first dot decides, however many extensions follow.
    QTest::newRow("nul.tar.gz") << "" << "nul.tar.gz" << false;
    QTest::newRow("Aux folder") << "Aux\\" << "x.doc" << false;
    QTest::newRow("PRN folder with extension") << "a\\prn.d\\" << "x.doc" << false;
    QTest::newRow("COM1") << "" << "COM1.log" << false;
    QTest::newRow("lpt9") << "" << "lpt9" << false;
}

void TestPathSafety::documentRow()
{
    QFETCH(QString, patch);
    QFETCH(QString, nazwa);
    QFETCH(bool, safe);
    QCOMPARE(pathsafety::isSafeDocument(patch, nazwa), safe);
}

// The macro can stand before the last two definitions because the class already declares them.
QTEST_APPLESS_MAIN(TestPathSafety)
void TestPathSafety::serverSuggestedName_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("saved");
    QTest::newRow("plain") << "SIWZ.pdf" << "SIWZ.pdf";
    QTest::newRow("polish letters kept") << "Załącznik nr 1 – oferta.docx" << "Załącznik nr 1 – oferta.docx";
    // Only the part after the last separator is kept, and both kinds of slash count as separators.
    QTest::newRow("path parts dropped") << "../../etc/passwd" << "passwd";
    QTest::newRow("windows path parts dropped") << "..\\..\\Start Menu\\a.exe" << "a.exe";
    // Each of the seven forbidden characters becomes one underscore.
    QTest::newRow("forbidden characters") << "a:b<c>d\"e|f?g*h.txt" << "a_b_c_d_e_f_g_h.txt";
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc.pdf") << "a_b_c.pdf";
    QTest::newRow("trailing dots and blanks") << "umowa.pdf. . " << "umowa.pdf";
    QTest::newRow("device name") << "CON.txt" << "_CON.txt";
    // Removing the trailing dots leaves nothing, so the fallback name takes over.
    QTest::newRow("only dots") << ".." << "plik";
    QTest::newRow("empty") << "" << "plik";
    // The 304 characters are cut to 150 by shortening the stem to 146, so the four of ".pdf"
    // survive.
    QTest::newRow("long, extension kept") << QString(300, QLatin1Char('x')) + ".pdf"
                                          << QString(146, QLatin1Char('x')) + ".pdf";
}

void TestPathSafety::serverSuggestedName()
{
    QFETCH(QString, suggested);
    QFETCH(QString, saved);
    const QString name = pathsafety::safeFileName(suggested, QStringLiteral("plik"));
    QCOMPARE(name, saved);
    // Whatever the repair did, its result has to satisfy the same rules that judge names
    // elsewhere.
    QVERIFY(pathsafety::isSafeName(name));
}

#include "test_pathsafety.moc"
