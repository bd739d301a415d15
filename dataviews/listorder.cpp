#include "dataviews/listorder.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace {

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isTime(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime asDateTime(const QVariant &v)
{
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
    if (aEmpty || bEmpty)
        return aEmpty && !bEmpty;
    if (isNumber(a) && isNumber(b)) {
        if (a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float && b.typeId() != QMetaType::Double
            && b.typeId() != QMetaType::Float)
            return a.toLongLong() < b.toLongLong();
        return a.toDouble() < b.toDouble();
    }
    if (isTime(a) && isTime(b))
        return asDateTime(a) < asDateTime(b);
    return m_collator.compare(a.toString(), b.toString()) < 0;
}
