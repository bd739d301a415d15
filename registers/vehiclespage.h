#pragma once

#include "registers/registerpage.h"

#include <memory>

class DeletedVehicle;
class Tdauta;
class UndoBar;

// Content page 7 (TabSheet8): vehicles. A double-click on the list has no command.
// A vehicle deleted with "Usuń " can be taken back, its policies with it,
// for a few seconds and until the next write to the vehicles file.
class VehiclesPage : public RegisterPage
{
    Q_OBJECT
public:
    VehiclesPage(Tfdb &fdb, Tdauta &dauta, QWidget *parent = nullptr);
    ~VehiclesPage() override;

    // Edits the vehicle with this id in its dialog, opened on its policies page
    // (the expiry reminders' "Pokaż"). Says so when the vehicle is gone.
    void editVehiclePolicies(qint64 vehicleId);

    // The line that offers to take the last delete back.
    UndoBar &undoBar() { return *m_undo; }

public slots:
    void AdvGlowButton40Click(); // add vehicle
    void AdvGlowButton42Click(); // edit vehicle
    void AdvGlowButton41Click(); // delete vehicle
    void CofnijClick();          // take the last delete back

private:
    // Runs a command that may write to the vehicles file; a write ends the
    // offer to take a delete back.
    void change(const std::function<void()> &command);
    // Makes the vehicle with this id the list's current row; false when the list does not hold it.
    bool makeCurrent(qint64 vehicleId);
    qint64 writesSoFar() const;
    void offerUndo(const QString &text);

    Tdauta &m_dauta;
    UndoBar *m_undo;
    std::unique_ptr<DeletedVehicle> m_deleted;
    qint64 m_writesAtOffer = 0;
};
