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

// Soonest first. Calls prepare() first. Throws DataError when the file cannot
// be read or written.
std::vector<Reminder> due(Connection &vehicles, const QDate &today);

// Keeps each vehicle's newest date of each kind in a table of the program's own
// ("przypomnienia_terminy"), maintained by triggers on the policy tables, so that
// the check reads only what is due. Creates (or, when any part is missing,
// re-creates) the table, its triggers and indexes in one step.
void prepare(Connection &vehicles);

// "po terminie" for an expired policy, otherwise the number of days left.
QString daysLeftText(int daysLeft);

// The day the reminders were last shown is kept in the vehicles file, in a
// table of the program's own, so that they appear at most once a day.
bool shownOn(Connection &vehicles, const QDate &day);
void markShown(Connection &vehicles, const QDate &day);

}
