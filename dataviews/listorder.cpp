/*
 * Decides which of two values sorts first by trying emptiness, then numbers, then dates, and last
 * their text through a collator set up once.
 */
#include "dataviews/listorder.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// The kinds of number the database and the lists hold.
bool isWhole(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

bool isNumber(const QVariant &v)
{
    return isWhole(v) || v.typeId() == QMetaType::Double;
}

bool isTime(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime asDateTime(const QVariant &v)
{
    // A plain date counts as the start of its day, so it comes before 08:00 on that day.
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

} // namespace

ListOrder::ListOrder() : m_collator(QLocale(QLocale::Polish, QLocale::Poland))
{
    m_collator.setNumericMode(true);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool ListOrder::less(const QVariant &a, const QVariant &b) const
{
    const bool aEmpty = isEmpty(a), bEmpty = isEmpty(b);
    // Two empty values are equal: neither is less, as a sort requires.
    if (aEmpty || bEmpty)
        return aEmpty && !bEmpty;
    // Whole numbers are compared as 64-bit integers, since a double cannot tell 9007199254740992
    // from 9007199254740993.
    if (isNumber(a) && isNumber(b))
        return isWhole(a) && isWhole(b) ? a.toLongLong() < b.toLongLong() : a.toDouble() < b.toDouble();
    if (isTime(a) && isTime(b))
        return asDateTime(a) < asDateTime(b);
    // Values of different kinds, such as a number and a text, also end up here.
    return m_collator.compare(a.toString(), b.toString()) < 0;
}
