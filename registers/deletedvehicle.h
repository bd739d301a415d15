#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Connection;
class Tfdb;

// What deleting a vehicle took out of the vehicles file: its row and the OC,
// AC, NW and vignette policies tied to it. The rows are held, exactly as the
// file held them, in temporary tables of the connection (never in the file
// itself), until they are put back or the copy is dropped.
class DeletedVehicle
{
public:
    // Copies the rows that deleting the vehicle with this id (null for a
    // vehicle without one) is about to remove. Runs inside the delete's
    // transaction; DataError when the file cannot be read.
    DeletedVehicle(Tfdb &fdb, const QVariant &vehicleId);
    ~DeletedVehicle();
    DeletedVehicle(const DeletedVehicle &) = delete;
    DeletedVehicle &operator=(const DeletedVehicle &) = delete;

    // After the delete, before its commit: forgets the copy of any row the
    // file still holds (one another program added, or a row of the same id
    // left standing), so that only what went comes back.
    void keepOnlyWhatWent();

    const QVariant &vehicleId() const { return m_vehicleId; }
    int policyCount() const;

    // Puts every row back with all its values, ids included, in its old place
    // in its table unless another row has taken that place meanwhile. All or
    // nothing: DataError (in Polish, with the reason) when the file refuses,
    // and the copy is kept for another try.
    void restore();

private:
    struct Table
    {
        QString name;
        QString link;    // the column holding the vehicle's id
        QString copy;    // the temporary table
        QString address; // the name under which the file numbers its rows
        QStringList columns;
    };
    void drop() noexcept;

    Connection &m_file;
    QVariant m_vehicleId;
    std::vector<Table> m_tables; // the vehicle's table first
};
