/*
 * Feeds byte strings to treefile::parse() and compares the resulting tree with an expected one
 * written as a single line. outline() does the flattening: it walks the nodes in order, recomputes
 * each depth from the parent indexes and checks it against the stored depth. The tables cover
 * indentation, line ends, levels that jump too far and text encodings; in the error cases the
 * nodes read before the bad line are checked together with the message.
 */
#include "documents/treefile.h"

#include <QtTest>

namespace {

// The tree as an outline: one dot per level, nodes joined by '|'. The depth is
// taken from the parent chain, so a node with a wrong parent shows up too.
QString outline(const treefile::Result &r)
{
    QStringList out;
    for (const treefile::Node &n : r.nodes) {
        // A negative parent marks a root. For C in A, B, C nested in turn, p goes 1, 0, -1 and the
        // depth comes to 2.
        int depth = 0;
        for (int p = n.parent; p >= 0; p = r.nodes[p].parent)
            ++depth;
        if (depth != n.depth)
            return QStringLiteral("depth mismatch at ") + r.text(n).toString();
        out << QString(depth, u'.') + r.text(n).toString();
    }
    return out.join(u'|');
}

}

class TestTreeFile : public QObject
{
    Q_OBJECT
private slots:
    void structure_data();
    void structure();
    void tabsAndSpacesGiveTheSameTree();
    void encodings_data();
    void encodings();
};

void TestTreeFile::structure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty file") << QByteArray() << "" << "";
    QTest::newRow("levels by tabs") << QByteArray("A\n\tB\n\t\tC\n\tD\nE\n") << "A|.B|..C|.D|E" << "";
    QTest::newRow("climb several levels") << QByteArray("A\n\tB\n\t\tC\n\t\t\tD\n\tE\nF")
                                          << "A|.B|..C|...D|.E|F" << "";
    QTest::newRow("no final newline") << QByteArray("A\n\tB") << "A|.B" << "";
    QTest::newRow("final newline adds nothing") << QByteArray("A\r\n") << "A" << "";
    // An empty line is a node with empty text at level 0, so B hangs under it and not under A.
    QTest::newRow("empty lines are roots") << QByteArray("A\n\n\tB\n") << "A||.B" << "";
    QTest::newRow("blank last line") << QByteArray("A\n\n") << "A|" << "";
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << "|" << "";
    QTest::newRow("CR only") << QByteArray("A\r\tB\rC") << "A|.B|C" << "";
    QTest::newRow("mixed line ends") << QByteArray("A\r\n\tB\n\tC\rD") << "A|.B|.C|D" << "";
    QTest::newRow("trailing blanks kept") << QByteArray("A  \n\tB\t") << "A  |.B\t" << "";
    // The first line's own indent is ignored, but later lines keep theirs: B after one tab is
    // level 1, while B after two blanks is level 2 and skips a level.
    QTest::newRow("indented first line is a root") << QByteArray("\tA\n\tB\n\t\tC") << "A|.B|..C" << "";
    QTest::newRow("indented first line, second too deep")
        << QByteArray("  A\n  B") << "A" << "Invalid level (2) for item \"B\"";
    QTest::newRow("too deep keeps what was read")
        << QByteArray("A\n\tB\n\t\t\tC\nD\n") << "A|.B" << "Invalid level (3) for item \"C\"";
    QTest::newRow("too deep text kept as written")
        << QByteArray("A\n\t\tD'Artagnan ") << "A" << "Invalid level (2) for item \"D'Artagnan \"";
}

void TestTreeFile::structure()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QFETCH(QString, error);

    const treefile::Result r = treefile::parse(bytes);
    QCOMPARE(outline(r), expected);
    // A missing error and an empty message compare equal; the rows use an empty string for
    // success.
    QCOMPARE(r.error.value_or(QString()), error);
}

void TestTreeFile::tabsAndSpacesGiveTheSameTree()
{
    // Each leading tab or space counts as one level, so a blank followed by a tab is level 2.
    const char *variants[] = {
        "A\n\tB\n\t\tC\n\tD\nE",
        "A\n B\n  C\n D\nE",
        "A\n\tB\n \tC\n D\nE",
        "A\n B\n\t C\n\tD\nE",
    };
    for (const char *v : variants)
        QCOMPARE(outline(treefile::parse(v)), QStringLiteral("A|.B|..C|.D|E"));
}

void TestTreeFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("Świadectwa\r\n\tŻółć gęślą\r\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();

    // The bytes are split by shifting, so their order does not depend on the machine: Ś, U+015A,
    // becomes 5A 01 in LE and 01 5A in BE.
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE with BOM") << le;
    QTest::newRow("UTF-16 BE with BOM") << be;
    // Windows-1250 bytes written out by hand: Ś=8C Ż=AF ó=F3 ł=B3 ć=E6 ę=EA ś=9C ą=B9.
    QTest::newRow("Windows-1250") << QByteArray("\x8C" "wiadectwa\r\n\t\xAF\xF3\xB3\xE6 g\xEA\x9Cl\xB9\r\n");
}

void TestTreeFile::encodings()
{
    QFETCH(QByteArray, bytes);
    const treefile::Result r = treefile::parse(bytes);
    QCOMPARE(outline(r), QStringLiteral("Świadectwa|.Żółć gęślą"));
    QVERIFY(!r.error);
}

QTEST_APPLESS_MAIN(TestTreeFile)
#include "test_treefile.moc"
