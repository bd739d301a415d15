#pragma once

#include "dataviews/datecelldelegate.h"

#include <QDate>

class Dataset;

// Paints the rows of a policy list whose validity runs out within 30 days
// (or has run out already) on a light red background; its date cells are
// edited as every grid's are.
class PolicyDelegate : public DateCellDelegate
{
    Q_OBJECT
public:
    PolicyDelegate(Dataset *policies, const QString &validUntilColumn, QObject *parent = nullptr);

    static bool expiresSoon(const QDate &validUntil, const QDate &today);
    bool highlighted(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Dataset *m_policies;
    QString m_validUntil;
};
