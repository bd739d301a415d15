#include "data/filterexpression.h"

#include "data/dataerror.h"
#include "data/polishletters.h"
#include "data/wholenumber.h"

#include <QDate>

namespace {

// Never returns, so parse can call it as a bare statement and rely on the condition it tested from
// there on.
[[noreturn]] void invalid(const QString &text)
{
    throw DataError(QStringLiteral("Nieprawidłowe wyrażenie filtru: %1").arg(text));
}

// A small cursor over the filter text; every reader skips leading blanks.
struct Cursor
{
    QStringView s;
    qsizetype i = 0;

    void blanks()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    bool atEnd()
    {
        blanks();
        return i >= s.size();
    }
    // Consumes the character only when it matches; otherwise just blanks are skipped, so the
    // caller can still try another reading at the same place.
    bool symbol(QChar c)
    {
        blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    QString identifier()
    {
        blanks();
        const qsizetype start = i;
        // A name cannot start with a digit; an empty result means that no name stands here and
        // nothing but blanks was consumed.
        if (i < s.size() && (s[i].isLetter() || s[i] == QLatin1Char('_'))) {
            ++i;
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
        }
        return s.mid(start, i - start).toString();
    }
};

// One character for '_': a surrogate pair counts as one, as it does for the engine.
qsizetype charLength(QStringView s, qsizetype i)
{
    return (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

} // namespace

FilterExpression FilterExpression::parse(const QString &text)
{
    FilterExpression f;
    Cursor c{text};
    const QString first = c.identifier();
    if (first.isEmpty())
        invalid(text);

    // Tested before the function names, so a column that is itself called "upper" can still be
    // compared with a number.
    if (c.symbol(QLatin1Char('='))) {
        c.blanks();
        const qsizetype start = c.i;
        if (c.i < c.s.size() && (c.s[c.i] == QLatin1Char('-') || c.s[c.i] == QLatin1Char('+')))
            ++c.i;
        // isDigit also accepts digits of other scripts, hence the ASCII bound. A missing number or
        // one beyond 64 bits is caught by ok below, and trailing text by atEnd.
        while (c.i < c.s.size() && c.s[c.i].isDigit() && c.s[c.i].unicode() < 128)
            ++c.i;
        bool ok = false;
        const qint64 n = c.s.mid(start, c.i - start).toLongLong(&ok);
        if (!ok || !c.atEnd())
            invalid(text);
        f.m_kind = Kind::Equals;
        f.m_column = first;
        f.m_number = n;
        return f;
    }

    if (first.compare(QLatin1String("upper"), Qt::CaseInsensitive) == 0)
        f.m_kind = Kind::UpperLike;
    else if (first.compare(QLatin1String("lower"), Qt::CaseInsensitive) == 0)
        f.m_kind = Kind::LowerLike;
    else if (first.compare(QLatin1String("fold"), Qt::CaseInsensitive) == 0)
        f.m_kind = Kind::FoldedLike;
    else
        invalid(text);

    if (!c.symbol(QLatin1Char('(')))
        invalid(text);
    f.m_column = c.identifier();
    if (f.m_column.isEmpty() || !c.symbol(QLatin1Char(')')))
        invalid(text);
    if (c.identifier().compare(QLatin1String("like"), Qt::CaseInsensitive) != 0)
        invalid(text);
    if (!c.symbol(QLatin1Char('\'')))
        invalid(text);

    // The literal runs to the last quote of the text, which must end it. Callers
    // insert user phrases as they are, so a lone quote inside is part of the
    // value; a doubled quote also stands for one, for callers that escape.
    QStringView rest = c.s.mid(c.i);
    while (!rest.isEmpty() && rest.last().isSpace())
        rest.chop(1);
    if (rest.isEmpty() || rest.last() != QLatin1Char('\''))
        invalid(text);
    rest.chop(1);
    QString pattern;
    pattern.reserve(rest.size());
    // Keeps the first quote of a pair and skips the second: both O'Neil and O''Neil give O'Neil.
    for (qsizetype i = 0; i < rest.size(); ++i) {
        pattern.append(rest[i]);
        if (rest[i] == QLatin1Char('\'') && i + 1 < rest.size() && rest[i + 1] == QLatin1Char('\''))
            ++i;
    }
    // Only the fold kind maps its pattern. For upper and lower it stays as written, so its letters
    // must already be in that case to match the mapped value.
    f.m_pattern = f.m_kind == Kind::FoldedLike ? polishletters::fold(pattern) : pattern;
    f.classifyPattern();
    return f;
}

// Strips one '%' from each end and looks at what is left: '%abc%' becomes Contains, 'abc%' Prefix
// and 'abc' Exact, each with the literal abc. A wildcard left inside, as in 'a_c%', makes it
// General. A lone '%' is used up as the leading one, so it is General too.
void FilterExpression::classifyPattern()
{
    QStringView p = m_pattern;
    const bool lead = p.startsWith(QLatin1Char('%'));
    if (lead)
        p = p.mid(1);
    const bool trail = p.endsWith(QLatin1Char('%'));
    if (trail)
        p.chop(1);
    if (p.contains(QLatin1Char('%')) || p.contains(QLatin1Char('_'))) {
        m_shape = Shape::General;
        return;
    }
    m_literal = p.toString();
    if (lead && trail)
        m_shape = Shape::Contains;
    else if (trail)
        m_shape = Shape::Prefix;
    else if (!lead)
        m_shape = Shape::Exact;
    else
        m_shape = Shape::General; // '%lit': rare enough for the general matcher
}

bool FilterExpression::matches(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return false;
    if (m_kind == Kind::Equals) {
        const int type = value.typeId();
        if (isWholeNumberType(type))
            return value.toLongLong() == m_number;
        if (type == QMetaType::Double || type == QMetaType::Float)
            return value.toDouble() == double(m_number);
        // A text column compares as text, the way the engine compares it with a number.
        return value.toString() == QString::number(m_number);
    }
    const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                           : value.toString();
    return matchesMapped(m_kind == Kind::UpperLike ? text.toUpper() : text.toLower());
}

bool FilterExpression::matchesMapped(const QString &mapped) const
{
    if (m_kind == Kind::FoldedLike) {
        // The search's own shape compares letter by letter without building the folded text.
        if (m_shape == Shape::Contains)
            if (const std::optional<bool> found = polishletters::foldedContains(mapped, m_literal))
                return *found;
        // One buffer per thread: folding a row allocates nothing once it has grown.
        thread_local QString folded;
        // When foldInto returns false, the buffer is not used and the mapped text itself is
        // compared below.
        if (polishletters::foldInto(mapped, folded))
            return matchesShape(folded);
    }
    return matchesShape(mapped);
}

bool FilterExpression::matchesShape(QStringView mapped) const
{
    switch (m_shape) {
    case Shape::Contains:
        return mapped.contains(m_literal, Qt::CaseSensitive);
    case Shape::Prefix:
        return mapped.startsWith(m_literal, Qt::CaseSensitive);
    case Shape::Exact:
        return mapped == m_literal;
    case Shape::General:
        break;
    }
    // Needs the whole pattern, because m_literal is not set when wildcards remain inside and has
    // lost its '%' for a pattern such as '%abc'.
    return likeMatch(mapped, m_pattern);
}

bool likeMatch(QStringView text, QStringView pattern)
{
    // Iterative matcher: on a mismatch, the last '%' absorbs one more character.
    qsizetype t = 0, p = 0;
    // starP is the pattern position just after the last '%', or -1 before there is one; starT is
    // where the text after that '%' is currently assumed to begin.
    qsizetype starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('%')) {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < pattern.size() && pattern[p] == QLatin1Char('_')) {
            t += charLength(text, t);
            ++p;
            continue;
        }
        if (p < pattern.size() && pattern[p] == text[t]) {
            ++t;
            ++p;
            continue;
        }
        if (starP < 0)
            return false;
        // With '%bd' on "abcbd", the b at 1 fits but c is not d, so the match restarts at 2, then
        // at 3, where "bd" completes it. Going back to the last '%' is enough, since an earlier
        // one could gain nothing by absorbing more.
        p = starP;
        starT += charLength(text, starT);
        t = starT;
    }
    // The text is used up, and a '%' may stand for nothing, so 'abc%' matches "abc"; any other
    // pattern character left over means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}
