#pragma once

#include <QCollator>
#include <QVariant>

// The order of a sorted list's values: text in Polish alphabetical order
// (A < Ą < B … Ł … Ż), a run of digits inside it by its value ("WX 9" before
// "WX 10"); numbers and dates by value; an empty value before every other.
class ListOrder
{
public:
    ListOrder();

    bool less(const QVariant &a, const QVariant &b) const;

private:
    QCollator m_collator;
};
