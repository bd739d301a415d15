#pragma once

#include <QMetaType>

// Whether a QVariant of this type holds a whole number (a bool counts as one),
// which the data layer keeps, writes and compares as a 64-bit integer.
inline bool isWholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
