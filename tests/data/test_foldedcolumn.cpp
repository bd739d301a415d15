/*
 * Exercises the row store and the case-mapped column copy by writing values to a temporary SQLite
 * file and reading them back through the connection and table reader. The tests then build a
 * mapped copy from the store's text, run a parsed filter over it and look at the hit flags, one
 * per row. The filter tests take as reference the same filter applied to each stored value, so the
 * two paths check each other. A copy counts as current only until a cell of its column is
 * replaced.
 */
#include "data/connection.h"
#include "data/filterexpression.h"
#include "data/foldedcolumn.h"
#include "data/rowstore.h"
#include "data/tableread.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// The case-mapped column must give exactly the rows that evaluating the filter
// on each value gives (QString's full Unicode mapping), whatever the text.
class TestFoldedColumn : public QObject
{
    Q_OBJECT
private slots:
    void storeKeepsValuesByType();
    void replacedCellChangesGeneration();
    void largeColumnKeepsEveryByte();
    // Qt Test pairs this slot with the next by its _data suffix: it fills the table first, then
    // the test runs once per row of it.
    void matchesLikeEvaluatingEachValue_data();
    void matchesLikeEvaluatingEachValue();
};

namespace {

// Every value as a row of a one-column table read into a store.
RowStore storeOf(const QVariantList &values)
{
    // Declared before the connection, so it is destroyed after it and the directory outlives the
    // open database.
    QTemporaryDir dir;
    Connection file;
    file.params() << QStringLiteral("DriverID=sqlite") << QStringLiteral("Database=") + dir.filePath("t.db");
    file.open();
    sqlite3 *db = file.handle();
    // The column has no declared type, so SQLite applies no conversion and an integer, a real and
    // a text each keep their own storage class.
    sqlite3_exec(db, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &ins, nullptr);
    // Rows go in list order and get rowids from 1, which lets the tests treat store row i as
    // values.at(i). SQLITE_TRANSIENT makes SQLite copy the bytes, as the temporary QByteArray is
    // gone before the step.
    for (const QVariant &v : values) {
        if (v.isNull())
            sqlite3_bind_null(ins, 1);
        else if (v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(ins, 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(ins, 1, v.toDouble());
        else if (v.typeId() == QMetaType::QByteArray) // raw bytes stored as text: malformed UTF-8
            sqlite3_bind_text(ins, 1, v.toByteArray().constData(), int(v.toByteArray().size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(ins, 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    TableRead read(file, QStringLiteral("t"));
    RowStore store;
    store.reset(read.columns().count());
    read.readAll(store);
    return store;
}

// Neighbours matter here: "ab" directly before "cd" would yield a false "bc" if a search ran over
// the row boundary. In the malformed bytes, \xC3 lacks its continuation byte and \xFF never occurs
// in UTF-8, yet the "AB" after them must still be found.
QVariantList sampleValues()
{
    return {QStringLiteral("Ogłoszenia\\Przetargi\\"), QStringLiteral("GMINA ŁÓDŹ"), QStringLiteral("gmina łódź"),
            QStringLiteral("ŻÓŁW"), QStringLiteral("Straße"), QStringLiteral("İstanbul"), QStringLiteral("ΟΔΟΣ"),
            QStringLiteral("Cena 5 €"), QStringLiteral("日本語 ABC"), QStringLiteral("😀 Emoji"),
            QStringLiteral(""), QVariant(), qint64(42), 4.5, QByteArray("bad \xC3( \xFF utf8 AB"),
            QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("umowa"), QStringLiteral("UMOWA zlecenie"),
            QString::fromUtf8("Z\xCC\x87o\xCC\x81\xC5\x82w zo\xCC\x81\xC5\x82ty")}; // accents stored decomposed
}

} // namespace

void TestFoldedColumn::storeKeepsValuesByType()
{
    const RowStore store = storeOf({QStringLiteral("Łódź"), QVariant(), qint64(-7), 2.5, QStringLiteral("")});
    QCOMPARE(store.rowCount(), 5);
    QCOMPARE(store.rowid(0), 1);
    QCOMPARE(store.value(0, 0), QVariant(QStringLiteral("Łódź")));
    QVERIFY(store.value(1, 0).isNull());
    QCOMPARE(store.value(2, 0), QVariant(qint64(-7)));
    QCOMPARE(store.value(3, 0), QVariant(2.5));
    // Empty text must stay distinct from NULL, so the type is checked as well as the value.
    QCOMPARE(store.type(4, 0), RowStore::Type::Text);
    QCOMPARE(store.value(4, 0), QVariant(QString()));
}

void TestFoldedColumn::replacedCellChangesGeneration()
{
    RowStore store = storeOf({QStringLiteral("stary"), QStringLiteral("drugi")});
    const int added = store.appendNullRow();
    QCOMPARE(added, 2);
    const quint64 before = store.generation(0);
    store.setValue(0, 0, QStringLiteral("nowy tekst"));
    store.setValue(added, 0, QDate(2015, 3, 4));
    QVERIFY(store.generation(0) != before);
    QCOMPARE(store.value(0, 0).toString(), QStringLiteral("nowy tekst"));
    QCOMPARE(store.value(1, 0).toString(), QStringLiteral("drugi"));
    QCOMPARE(store.value(added, 0).toString(), QStringLiteral("2015-03-04"));

    FoldedColumn folded;
    const auto textOf = [&](int row) { return store.value(row, 0).toString(); };
    folded.build(store, 0, FoldedColumn::Mapping::Lower, true, textOf);
    QVERIFY(folded.isCurrent(store, 0, FoldedColumn::Mapping::Lower));
    QVERIFY(!folded.isCurrent(store, 0, FoldedColumn::Mapping::Upper));
    QVERIFY(!folded.isCurrent(store, 0, FoldedColumn::Mapping::Folded));
    // Changing row 1 makes the copy stale although row 0 is untouched: the generation covers the
    // column, not a single cell.
    store.setValue(1, 0, QStringLiteral("x"));
    QVERIFY(!folded.isCurrent(store, 0, FoldedColumn::Mapping::Lower));
}

void TestFoldedColumn::largeColumnKeepsEveryByte()
{
    // Past a megabyte the column's block moves to mapped pages and grows by
    // remapping; the second pass reuses the blocks the first gave back.
    for (int pass = 0; pass < 2; ++pass) {
        // 48 values of about 65536 characters make some 3 MB. The second pass uses strings 100
        // characters shorter and shifts the letter by one, so bytes left over from the first pass
        // would show up as a mismatch.
        QVariantList values;
        for (int i = 0; i < 48; ++i)
            values << QString(65536 - pass * 100, QChar(u'a' + (i + pass) % 26)) + QStringLiteral("Ź%1").arg(i);
        RowStore store = storeOf(values);
        store.setValue(3, 0, QStringLiteral("krótki"));
        for (int i = 0; i < 48; ++i)
            QCOMPARE(store.value(i, 0), i == 3 ? QVariant(QStringLiteral("krótki")) : values.at(i));
        FoldedColumn folded;
        folded.build(store, 0, FoldedColumn::Mapping::Lower, true,
                     [&](int row) { return store.value(row, 0).toString(); });
        std::vector<char> hits(48, 0);
        // Only row 47 ends in "Ź47", so exactly one hit also proves that the last row's offset
        // survived the shortening of row 3.
        folded.match(FilterExpression::parse(QStringLiteral("lower(x) like '%ź47'")), hits);
        QCOMPARE(std::count(hits.begin(), hits.end(), 1), 1);
        QCOMPARE(hits[47], 1);
    }
}

void TestFoldedColumn::matchesLikeEvaluatingEachValue_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("polish contains") << "lower(x) like '%łódź%'";
    QTest::newRow("ascii contains") << "LOWER(x) like '%umowa%'";
    QTest::newRow("upper polish") << "upper(x) like '%ŁÓDŹ%'";
    // Mappings can change the length: "Straße" becomes "STRASSE", one letter longer, and in the
    // next row "İ" lowers to "i" plus a combining dot.
    QTest::newRow("upper sharp s") << "upper(x) like '%STRASSE%'";
    QTest::newRow("dotted capital I") << "lower(x) like '%i̇stanbul%'";
    QTest::newRow("greek sigma") << "lower(x) like '%οδοσ%'";
    QTest::newRow("three-byte") << "lower(x) like '%5 €%'";
    QTest::newRow("cjk and ascii") << "lower(x) like '%語 abc%'";
    QTest::newRow("four-byte") << "lower(x) like '%😀 e%'";
    QTest::newRow("malformed utf8") << "lower(x) like '%ab%'";
    QTest::newRow("not across rows") << "lower(x) like '%bc%'";
    QTest::newRow("number as text") << "lower(x) like '%4%'";
    QTest::newRow("empty contains") << "lower(x) like '%%'";
    QTest::newRow("prefix") << "lower(x) like 'gmina%'";
    QTest::newRow("exact") << "lower(x) like 'umowa'";
    QTest::newRow("exact empty") << "lower(x) like ''";
    // The underscore stands for one character, here the "d" of "łódź", so a plain substring search
    // cannot answer this filter.
    QTest::newRow("general") << "lower(x) like '%ó_ź%'";
    QTest::newRow("suffix") << "lower(x) like '%\\'";
    // "ł" has no Unicode decomposition, so removing accents alone would not turn "łódź" into
    // "lodz".
    QTest::newRow("fold contains") << "fold(x) like '%lodz%'";
    // The pattern keeps its Polish letters and must still find "ŻÓŁW", so it has to be folded like
    // the values.
    QTest::newRow("fold typed with letters") << "FOLD(x) like '%żółw%'";
    QTest::newRow("fold decomposed") << "fold(x) like '%zolty%'";
    QTest::newRow("fold prefix") << "fold(x) like 'gmina l%'";
    QTest::newRow("fold exact") << "fold(x) like 'zolw'";
    QTest::newRow("fold general") << "fold(x) like '%o_z%'";
    QTest::newRow("fold dotted capital I") << "fold(x) like '%istanbul%'";
    QTest::newRow("fold four-byte") << "fold(x) like '%😀 e%'";
}

void TestFoldedColumn::matchesLikeEvaluatingEachValue()
{
    QFETCH(QString, filter);
    const FilterExpression f = FilterExpression::parse(filter);
    const RowStore store = storeOf(sampleValues());
    FoldedColumn folded;
    folded.build(store, 0, FoldedColumn::mappingOf(f.kind()), true,
                 [&](int row) { return store.value(row, 0).toString(); });
    // One flag per row, zeroed beforehand because the loop below reads any nonzero entry as a hit.
    std::vector<char> hits(size_t(store.rowCount()), 0);
    folded.match(f, hits);
    QStringList expected, actual;
    for (int r = 0; r < store.rowCount(); ++r) {
        const QVariant v = store.value(r, 0);
        if (f.matches(v))
            expected << v.toString();
        if (hits[size_t(r)])
            actual << v.toString();
    }
    QCOMPARE(actual, expected);
    // Two empty lists would compare equal and prove nothing, so a filter must hit something unless
    // its text contains "bc", as "not across rows" does.
    QVERIFY(!expected.isEmpty() || filter.contains(QStringLiteral("bc")));

    // The folded copy made from the lower-cased one finds the same rows.
    if (FoldedColumn::mappingOf(f.kind()) == FoldedColumn::Mapping::Folded) {
        FoldedColumn lower, fromLower;
        lower.build(store, 0, FoldedColumn::Mapping::Lower, true,
                    [&](int row) { return store.value(row, 0).toString(); });
        // Takes its text from the lower-cased copy, not the store, yet must still count as current
        // for the store's column.
        fromLower.buildFoldedFrom(lower);
        QVERIFY(fromLower.isCurrent(store, 0, FoldedColumn::Mapping::Folded));
        std::vector<char> again(size_t(store.rowCount()), 0);
        fromLower.match(f, again);
        QCOMPARE(again, hits);
        // And read straight from the lower-cased copy where the filter allows it.
        std::vector<char> read(size_t(store.rowCount()), 0);
        // A false return means the lower-cased copy cannot answer this filter, and the flags are
        // then not compared.
        if (lower.matchFolded(f, read))
            QCOMPARE(read, hits);
    }
}

// Runs with a QCoreApplication, so no display is needed. The .moc include has to follow because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFoldedColumn)
#include "test_foldedcolumn.moc"
