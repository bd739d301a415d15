#pragma once

#include <QString>

class Connection;

// Creates the tables a file of each role must hold, when they are missing.
// Existing tables and rows are never altered, except that columns this program
// added later are appended to older tables (ALTER TABLE ADD COLUMN).
namespace schema {

void ensureMain(Connection &c);          // dokumenty + the seven register tables
void ensureCounter(Connection &c);       // id
void ensureDeclarations(Connection &c);  // dokumenty
void ensureVehicles(Connection &c);      // auta, oc, ac, nw, wineta

// SQL names of the register tables in the main database.
inline constexpr char employees[] = "pracownicy";
inline constexpr char lateness[] = "spoznienia";
inline constexpr char sickLeave[] = "zwolnienia";
inline constexpr char vacations[] = "urlopy";
inline constexpr char personnelFiles[] = "akta";
inline constexpr char employment[] = "zatrudnienie";
inline constexpr char contractors[] = "kontrahenci";

}
