#pragma once

#include "dataviews/listorder.h"

#include <QDate>
#include <QDialog>
#include <functional>

class Tfdb;
class QPushButton;
class QTableWidget;

// "Kończące się ubezpieczenia i winiety": a window beside the main window
// listing the fleet's policies that have run out or run out within 30 days.
// "Pokaż" opens the selected vehicle's dialog on its policies page and then
// reads the list again; "Zamknij" closes the window. The titles sort the list.
class ExpiryWindow : public QDialog
{
    Q_OBJECT
public:
    // Opens the vehicle dialog for a vehicle id, modally.
    using OpenVehicle = std::function<void(qint64 vehicleId)>;

    ExpiryWindow(Tfdb &fdb, OpenVehicle openVehicle, const QDate &today, QWidget *parent = nullptr);

    // Shows the window when anything is due and it was not shown on `today`
    // yet, and remembers the day where the file lets it do so at once.
    // Returns the window shown, or nullptr. Throws DataError (in Polish).
    static ExpiryWindow *showIfDue(Tfdb &fdb, OpenVehicle openVehicle, QWidget *parent,
                                   const QDate &today = QDate::currentDate());

    QTableWidget *List = nullptr;
    QPushButton *Pokaz = nullptr;
    QPushButton *Zamknij = nullptr;

public slots:
    void refresh();
    void PokazClick();

private:
    Tfdb &m_fdb;
    OpenVehicle m_openVehicle;
    QDate m_today;
    ListOrder m_order;
};
