/*
 * Turns typed text into a QDate and back, and words the message for text that names no date. parse
 * trims the text, tries the day-first patterns and then the ISO one, and passes the captured
 * numbers through checked, so an impossible or too early date comes back null just like unreadable
 * text.
 */
#include "data/datetext.h"

#include <QRegularExpression>

namespace datetext {

namespace {

// The calendar rules of QDate hold from here on; earlier years are typing slips.
const QDate earliest(1753, 1, 1);

QDate checked(int year, int month, int day)
{
    const QDate d(year, month, day); // invalid for 31.02 or month 13
    return d.isValid() && d >= earliest ? d : QDate();
}

} // namespace

QDate parse(const QString &text)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[.\\-/ ](\\d{1,2})[.\\-/ ](\\d{4})$"));
    // Needs all eight digits, since without separators a one-digit day or month could not be told
    // apart: 15032011 splits into 15, 03 and 2011.
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString t = text.trimmed();
    // Both forms capture day, month, year in that order, so one reversed call serves them; the ISO
    // form captures the year first.
    for (const QRegularExpression *form : {&dayFirst, &digitsOnly}) {
        const QRegularExpressionMatch m = form->match(t);
        if (m.hasMatch())
            return checked(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    }
    const QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch())
        return checked(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

QString format(const QDate &date)
{
    return date.isValid() ? date.toString(QLatin1String(displayFormat)) : QString();
}

QString notADateMessage(const QString &text)
{
    return QStringLiteral("„%1” nie jest poprawną datą.\n"
                          "Wpisz dzień, miesiąc i rok, na przykład 15.03.2011 albo 15032011.")
        .arg(text.trimmed());
}

} // namespace datetext
