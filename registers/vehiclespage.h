#pragma once

#include <QWidget>

class DBGrid;
class Tdauta;
class Tfdb;

// Content page 7 (TabSheet8): vehicles. A double-click on the list has no command.
class VehiclesPage : public QWidget
{
    Q_OBJECT
public:
    VehiclesPage(Tfdb &fdb, Tdauta &dauta, QWidget *parent = nullptr);

    // Edits the vehicle with this id in its dialog, opened on its policies page
    // (the expiry reminders' "Pokaż"). Says so when the vehicle is gone.
    void editVehiclePolicies(qint64 vehicleId);

public slots:
    void AdvGlowButton40Click(); // add vehicle
    void AdvGlowButton42Click(); // edit vehicle
    void AdvGlowButton41Click(); // delete vehicle

private:
    bool listIsEmpty();

    Tfdb &m_fdb;
    Tdauta &m_dauta;
    DBGrid *m_grid;
};
