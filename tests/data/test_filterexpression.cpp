/*
 * Tests the parser for the program's filter texts, the evaluation of a parsed filter against one
 * value, and the LIKE matcher called on its own. Each check is a pair of slots: the one ending in
 * _data fills a table of named rows, and Qt Test then runs its partner once per row, where QFETCH
 * reads the cells by column name and type. No state passes from one row to the next, so a row can
 * be added or dropped on its own.
 */
#include "data/dataerror.h"
#include "data/filterexpression.h"

#include <QtTest>

class TestFilterExpression : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheProgramsForms_data();
    void parsesTheProgramsForms();
    void rejectsOtherTexts_data();
    void rejectsOtherTexts();
    void matches_data();
    void matches();
    void likeWildcards_data();
    void likeWildcards();
};

void TestFilterExpression::parsesTheProgramsForms_data()
{
    QTest::addColumn<QString>("text");
    // The kind goes through the table as an int, so the test casts f.kind() the same way before
    // comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("pattern");
    using K = FilterExpression::Kind;
    // An Equals row leaves the pattern empty because the test does not compare it for this kind.
    QTest::newRow("idprac") << "idprac=12" << int(K::Equals) << "idprac" << "";
    QTest::newRow("id with blanks") << " id = 7 " << int(K::Equals) << "id" << "";
    QTest::newRow("upper prefix") << "upper(patch) like 'PIT%'" << int(K::UpperLike) << "patch" << "PIT%";
    QTest::newRow("LOWER phrase") << "LOWER(nazwa) like '%umowa%'" << int(K::LowerLike) << "nazwa" << "%umowa%";
    QTest::newRow("no blanks") << "lower(patch)LIKE'%a%'" << int(K::LowerLike) << "patch" << "%a%";
    // Only the last quote of the text closes the literal. The one between d and arc has more text
    // after it, so it belongs to the pattern.
    QTest::newRow("lone quote is literal") << "LOWER(nazwa) like '%d'arc%'" << int(K::LowerLike) << "nazwa" << "%d'arc%";
    // Two quotes in a row collapse into one, so this row and the one above yield the same pattern.
    QTest::newRow("doubled quote") << "LOWER(nazwa) like '%d''arc%'" << int(K::LowerLike) << "nazwa" << "%d'arc%";
    // FOLD changes the pattern already at parse time: żółw is stored as zolw. The patterns of
    // UPPER and LOWER stay as typed.
    QTest::newRow("fold, pattern folded too") << "FOLD(nazwa) like '%żółw%'" << int(K::FoldedLike) << "nazwa" << "%zolw%";
    QTest::newRow("sql inside stays literal") << "LOWER(nazwa) like '%' or 1=1 --%'" << int(K::LowerLike)
                                              << "nazwa" << "%' or 1=1 --%";
}

void TestFilterExpression::parsesTheProgramsForms()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, pattern);
    const FilterExpression f = FilterExpression::parse(text);
    QCOMPARE(int(f.kind()), kind);
    QCOMPARE(f.column(), column);
    // The table has no column for the number, so both numbers it uses are accepted here. An Equals
    // row with another number needs this condition extended.
    if (f.kind() == FilterExpression::Kind::Equals)
        QVERIFY(f.number() == 12 || f.number() == 7);
    else
        QCOMPARE(f.pattern(), pattern);
}

void TestFilterExpression::rejectsOtherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty-ish") << "=";
    QTest::newRow("bare column") << "nazwa";
    QTest::newRow("not a number") << "id=abc";
    QTest::newRow("trailing words") << "id=1 or 1=1";
    // Twenty digits exceed the largest signed 64-bit value, 9223372036854775807. The parser must
    // refuse the text instead of wrapping or clamping it.
    QTest::newRow("number overflow") << "id=99999999999999999999";
    QTest::newRow("unknown function") << "trim(patch) like 'a%'";
    QTest::newRow("no function") << "patch like 'a%'";
    QTest::newRow("unquoted pattern") << "upper(patch) like PIT%";
    QTest::newRow("unterminated") << "upper(patch) like 'PIT%";
    // The text does not end in a quote, so the rule that the last quote closes the literal cannot
    // rescue it.
    QTest::newRow("text after literal") << "upper(patch) like 'PIT%' and 1";
    QTest::newRow("missing paren") << "upper(patch like 'a'";
    QTest::newRow("other operator") << "upper(patch) = 'A'";
}

void TestFilterExpression::rejectsOtherTexts()
{
    QFETCH(QString, text);
    try {
        FilterExpression::parse(text);
        // QFAIL records the failure and leaves the function, so a text that parses cannot reach
        // the handler below and pass there.
        QFAIL("parsed");
    } catch (const DataError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Nieprawidłowe wyrażenie filtru")), qPrintable(e.message()));
    }
}

void TestFilterExpression::matches_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("equals int") << "idprac=12" << QVariant(qint64(12)) << true;
    QTest::newRow("equals other") << "idprac=12" << QVariant(qint64(13)) << false;
    QTest::newRow("equals text") << "id=7" << QVariant(QStringLiteral("7")) << true;
    QTest::newRow("equals null") << "id=7" << QVariant() << false;
    QTest::newRow("PIT prefix small") << "upper(patch) like 'PIT%'" << QVariant(QStringLiteral("pit\\PIT-37\\")) << true;
    // Without a leading % the pattern is anchored at the start. Here PIT stands only at index 4,
    // after "CIT\".
    QTest::newRow("PIT in second part") << "upper(patch) like 'PIT%'" << QVariant(QStringLiteral("CIT\\PIT\\")) << false;
    QTest::newRow("Polish capitals") << "LOWER(nazwa) like '%łóź%'" << QVariant(QStringLiteral("UMOWA ŁÓŹ.doc")) << true;
    QTest::newRow("Polish upper prefix") << "upper(patch) like 'ŻÓŁ%'" << QVariant(QStringLiteral("żółw\\")) << true;
    QTest::newRow("quote literal") << "LOWER(nazwa) like '%d'arc%'" << QVariant(QStringLiteral("Joanna D'Arc.doc")) << true;
    QTest::newRow("quote absent") << "LOWER(nazwa) like '%d'arc%'" << QVariant(QStringLiteral("darc.doc")) << false;
    QTest::newRow("null never") << "LOWER(nazwa) like '%%'" << QVariant() << false;
    // A QVariant holding a null QString still counts as text, so %% matches it. The empty QVariant
    // of the row above is a database NULL and matches no pattern.
    QTest::newRow("empty text contains empty") << "LOWER(nazwa) like '%%'" << QVariant(QString()) << true;
    // The value maps to "ałc". The ł takes two bytes in UTF-8 but is one character, and _ must
    // count characters.
    QTest::newRow("underscore one char") << "LOWER(nazwa) like 'a_c'" << QVariant(QStringLiteral("AŁC")) << true;
    QTest::newRow("underscore not two") << "LOWER(nazwa) like 'a_c'" << QVariant(QStringLiteral("abbc")) << false;
    // Only the value is mapped: it becomes "ABC", and the comparison with the lower-case pattern
    // is then case sensitive.
    QTest::newRow("case sensitive after map") << "upper(nazwa) like 'abc%'" << QVariant(QStringLiteral("abc")) << false;
    QTest::newRow("exact") << "LOWER(nazwa) like 'abc'" << QVariant(QStringLiteral("ABC")) << true;
    QTest::newRow("suffix") << "LOWER(nazwa) like '%.doc'" << QVariant(QStringLiteral("A.DOC")) << true;
    QTest::newRow("number as text") << "LOWER(nazwa) like '1%'" << QVariant(qint64(15)) << true;
    QTest::newRow("fold: plain phrase finds Polish capitals") << "fold(nazwa) like '%zolw%'" << QVariant(QStringLiteral("ŻÓŁW.doc")) << true;
    QTest::newRow("fold: every Polish letter") << "fold(nazwa) like 'acelnoszz'" << QVariant(QStringLiteral("ĄĆĘŁŃÓŚŹŻ")) << true;
    // The bytes CC 87 and CC 81 are a combining dot and a combining acute. Folding drops them, so
    // letter plus accent gives the same result as the single precomposed letter.
    QTest::newRow("fold: decomposed accents") << "fold(nazwa) like 'zolw'" << QVariant(QString::fromUtf8("Z\xcc\x87o\xcc\x81lw")) << true;
    QTest::newRow("fold: decomposed accents inside") << "fold(nazwa) like '%zolw%'" << QVariant(QString::fromUtf8("Stary Z\xcc\x87o\xcc\x81lw.doc")) << true;
    QTest::newRow("fold: decomposed accent after a miss") << "fold(nazwa) like '%zolwx%'" << QVariant(QString::fromUtf8("Zolw o\xcc\x81")) << false;
    // The value folds to "abcaz" and the pattern to "%az%", so the hit covers the last two
    // characters. A search that stops one position early would miss it.
    QTest::newRow("fold: match at the very end") << "fold(nazwa) like '%ąz%'" << QVariant(QStringLiteral("abcaż")) << true;
    // Folding covers the Polish letters, not accents in general, so é stays different from e.
    QTest::newRow("fold: other letters stay") << "fold(nazwa) like 'cafe'" << QVariant(QStringLiteral("café")) << false;
    QTest::newRow("fold: wildcards keep meaning") << "fold(nazwa) like '%l_ce%'" << QVariant(QStringLiteral("na łące")) << true;
    QTest::newRow("fold: null never") << "fold(nazwa) like '%%'" << QVariant() << false;
}

void TestFilterExpression::matches()
{
    QFETCH(QString, filter);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(FilterExpression::parse(filter).matches(value), expected);
}

void TestFilterExpression::likeWildcards_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    QTest::newRow("percent empty run") << "abc" << "a%bc" << true;
    QTest::newRow("backtracking") << "aXbXc" << "a%b%c" << true;
    QTest::newRow("backtracking fails") << "aXbXd" << "a%b%c" << false;
    QTest::newRow("percent end") << "abc" << "abc%" << true;
    QTest::newRow("only percent") << "" << "%" << true;
    QTest::newRow("underscore needs char") << "" << "_" << false;
    // A QString stores this emoji as two UTF-16 units, and _ has to consume both of them.
    QTest::newRow("surrogate pair is one char") << QString::fromUtf8("a😀b") << "a_b" << true;
    // Here % takes "aktura", the first _ takes the real underscore, and the last two take p and f
    // around the d.
    QTest::newRow("mixed") << "faktura_2015.pdf" << "f%_2015._d_" << true;
}

void TestFilterExpression::likeWildcards()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    // The matcher is called without a parsed filter, so no case mapping or folding takes part.
    QCOMPARE(likeMatch(text, pattern), expected);
}

QTEST_GUILESS_MAIN(TestFilterExpression)
#include "test_filterexpression.moc"
