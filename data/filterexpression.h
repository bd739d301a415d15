#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// A parsed filter text. Exactly these forms are understood (keywords and
// column names in any letter case, blanks around the tokens allowed):
//   <column>=<integer>                  e.g. idprac=12, id=7
//   upper(<column>) like '<pattern>'    e.g. upper(patch) like 'PIT%'
//   lower(<column>) like '<pattern>'    e.g. LOWER(nazwa) like '%umowa%'
//   fold(<column>) like '<pattern>'     e.g. FOLD(nazwa) like '%zolw%'
// Inside the quoted pattern a doubled quote stands for one quote character;
// '%' matches any run of characters and '_' exactly one; every other character
// matches itself, case-sensitively. upper/lower use full Unicode case mapping.
// fold() is lower() with the Polish letters then read as plain ones (ż as z,
// ł as l, ...), for searches typed without them; the pattern is folded alike.
// A null column value makes the expression false.
class FilterExpression
{
public:
    enum class Kind { Equals, UpperLike, LowerLike, FoldedLike };
    // Patterns of the forms the program sets ('lit%', '%lit%') skip the general matcher.
    enum class Shape { General, Exact, Prefix, Contains };

    // Throws DataError with a clear message for any other text.
    static FilterExpression parse(const QString &text);

    Kind kind() const { return m_kind; }
    const QString &column() const { return m_column; }
    qint64 number() const { return m_number; }
    const QString &pattern() const { return m_pattern; }
    Shape shape() const { return m_shape; }
    const QString &literal() const { return m_literal; } // the pattern without its '%' ends

    // Evaluates against the column's value.
    bool matches(const QVariant &value) const;
    // Evaluates against text that is already upper- or lower-cased as kind() asks
    // (lower-cased for FoldedLike, which folds it here).
    bool matchesMapped(const QString &mapped) const;

private:
    bool matchesShape(QStringView mapped) const;
    void classifyPattern();

    Kind m_kind = Kind::Equals;
    QString m_column;
    qint64 m_number = 0;
    QString m_pattern;
    Shape m_shape = Shape::General;
    QString m_literal; // the pattern without its '%' ends, for the fast shapes
};

// SQL LIKE with '%' and '_', case-sensitive, no escape character.
bool likeMatch(QStringView text, QStringView pattern);
