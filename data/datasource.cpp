/*
 * Lets a user's change start an edit only while the linked dataset is browsing with a current row.
 */
#include "data/datasource.h"

#include "data/dataset.h"

DataSource::DataSource(const QString &name, Dataset *dataset, QObject *parent)
    : QObject(parent), m_dataset(dataset)
{
    setObjectName(name);
}

void DataSource::beginUserEdit()
{
    if (m_dataset && m_dataset->state() == Dataset::State::Browse && m_dataset->hasCurrentRow())
        m_dataset->edit();
}
