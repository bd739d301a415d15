#pragma once

#include <QWidget>
#include <vector>

class DBGrid;
class Dataset;
class Tfdb;

// The "Ubezpieczenia/Winiety" page of the vehicle dialog: the OC, AC, NW and
// vignette policies of one vehicle, tied to it by their IDAUTA column. Cells
// are edited in place and written when the grid leaves the row; "Dodaj " and
// "Usuń " write at once.
class PoliciesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PoliciesWidget(Tfdb &fdb, QWidget *parent = nullptr);

    // Lists the policies of the vehicle; new policies are given its id.
    void showVehicle(qint64 vehicleId);
    // Writes rows left mid-edit in the grids; false, after an error box, when
    // the file refused one.
    bool finishEdits(QWidget *parent);
    // Drops rows left mid-edit and changes the file refused.
    void discardEdits();
    // Deletes every policy of a vehicle, writing at once; returns the first
    // policy list whose deletions the file refused (see Dataset::applyError()),
    // null when every one went.
    Dataset *removeVehicle(qint64 vehicleId);

private:
    struct Policy
    {
        Dataset *dataset;
        DBGrid *grid;
    };
    void addPolicy(const Policy &policy);
    void deletePolicy(const Policy &policy);

    std::vector<Policy> m_policies;
    qint64 m_vehicleId = 0;
};
