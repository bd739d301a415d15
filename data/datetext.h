#pragma once

#include <QDate>
#include <QString>

// Dates as Polish users write them. Typed dates are read in the forms
// "15.03.2011", "15.3.2011", "15032011" (with ".", "-", "/" or a blank
// between the parts) and "2011-03-15"; the year always has four digits.
namespace datetext {

inline constexpr const char *displayFormat = "dd.MM.yyyy";

// The date the text names, or a null QDate when it names none: an impossible
// day or month, a short year or anything else. Blanks around it are ignored.
QDate parse(const QString &text);
QString format(const QDate &date); // dd.MM.yyyy, empty for a null date

// The message that refuses a text that is not a date.
QString notADateMessage(const QString &text);

} // namespace datetext
