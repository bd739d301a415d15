/*
 * Tints the grid rows of policies near or past their end: as a cell is styled, its index is traced
 * back to the dataset row, whose end date is compared with today's.
 */
#include "registers/policydelegate.h"

#include "data/dataset.h"
#include "dataviews/datasetmodel.h"

PolicyDelegate::PolicyDelegate(Dataset *policies, const QString &validUntilColumn, QObject *parent)
    : DateCellDelegate(parent), m_policies(policies), m_validUntil(validUntilColumn)
{
}

bool PolicyDelegate::expiresSoon(const QDate &validUntil, const QDate &today)
{
    // There is no lower bound, so a policy that ended yesterday (-1) counts too; 29 days ahead
    // counts, 30 does not.
    return validUntil.isValid() && today.daysTo(validUntil) < 30;
}

bool PolicyDelegate::highlighted(const QModelIndex &viewIndex) const
{
    // The dataset's row, also when the grid shows its rows sorted.
    const QModelIndex index = DatasetModel::underIndex(viewIndex);
    if (!index.isValid() || index.row() >= m_policies->recordCount())
        return false;
    const QVariant value = m_policies->value(index.row(), m_policies->fieldIndex(m_validUntil));
    return expiresSoon(value.toDate(), QDate::currentDate());
}

void PolicyDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    DateCellDelegate::initStyleOption(option, index);
    if (highlighted(index))
        option->backgroundBrush = QColor(255, 210, 210);
}
