#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Connection;
class Tfdb;

// Which OC, AC, NW and vignette policies of the fleet have run out or run out
// within 30 days. For each vehicle and kind only the policy valid longest
// counts: a renewed policy hides the one it replaced. Policies tied to no
// vehicle of the list, or without a date, are left out.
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

// Soonest first. Reads the vehicle and policy datasets as they are held in
// memory (adauta, adoc, adac, adnw, adwin), whatever their filters, in one pass
// each; a closed dataset counts as empty. Writes nothing.
std::vector<Reminder> due(const Tfdb &fdb, const QDate &today);

// "po terminie" for an expired policy, otherwise the number of days left.
QString daysLeftText(int daysLeft);

// The day the reminders were last shown is kept in the vehicles file, in a
// table of the program's own ("przypomnienia"), so that they appear at most
// once a day. Both run at start-up, before the window is first painted, so
// neither waits for a lock another program holds on the file.
// shownOn: false also when the file is held just now (better shown twice
// than never). Throws DataError (in Polish) when the file cannot be read.
bool shownOn(Connection &vehicles, const QDate &day);
// Records the day; false when it cannot be recorded just now: the file is
// read-only, or another program holds it. Throws DataError (in Polish,
// naming the file) for any other failure.
bool markShown(Connection &vehicles, const QDate &day);

}
