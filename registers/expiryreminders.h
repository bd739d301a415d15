#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Connection;

// Which OC, AC, NW and vignette policies of the fleet have run out or run out
// within 30 days, read from the vehicles database file. For each vehicle and
// kind only the policy valid longest counts: a renewed policy hides the one it
// replaced. Policies tied to no stored vehicle, or without a date, are left out.
namespace expiryreminders {

struct Reminder
{
    qint64 vehicleId = 0;
    QString make;         // MARKA
    QString registration; // NRREJ
    QString kind;         // "OC", "AC", "NW" or "Wineta", as the policies page names them
    QDate validUntil;
    int daysLeft = 0;     // negative: already expired
};

// Soonest first. Adds its indexes first (prepare). Throws DataError when the
// file cannot be read.
std::vector<Reminder> due(Connection &vehicles, const QDate &today);

// Adds indexes of the program's own on (vehicle, date) to the four policy
// tables, once per file, so that each vehicle's newest date is one seek.
void prepare(Connection &vehicles);

// "po terminie" for an expired policy, otherwise the number of days left.
QString daysLeftText(int daysLeft);

// The day the reminders were last shown is kept in the vehicles file, in a
// table of the program's own, so that they appear at most once a day.
bool shownOn(Connection &vehicles, const QDate &day);
void markShown(Connection &vehicles, const QDate &day);

}
