#pragma once

#include <QtGlobal>
#include <initializer_list>

class Dataset;
class Tfdb;

// The single-row key counter (dataset adid over table "id"). Keys are 64-bit.
namespace idcounter {

// At start-up: an empty counter table gets one row with id 1.
void seed(Dataset &adid);
// Makes the first row current and reads its id; the counter is not changed.
// A key already held by a row of a numbered dataset's table (the counter fell
// behind, say the program was killed between storing a row and advancing)
// is never handed out: the key is then one past the largest id there.
// A counter that is not a positive integer is a DataError.
qint64 take(Dataset &adid, std::initializer_list<const Dataset *> numbered = {});
// take() over the data module's counter, checked against every table it numbers
// (employees, personnel files, vehicles).
qint64 takeKey(Tfdb &fdb);
// dodajid: first row, edit, id + 1, apply, re-read adid.
void advance(Dataset &adid);

}
