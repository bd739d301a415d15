#pragma once

#include <QObject>
#include <QPointer>

class Dataset;

// A named link between data-bound controls and one dataset (or none, as for
// Dataid). Controls listen to the dataset through it.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(const QString &name, Dataset *dataset = nullptr, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }

    // Called by a bound control when the user starts changing it: a browsing
    // dataset with a current row goes into edit state.
    void beginUserEdit();

private:
    Dataset *m_dataset;
};
