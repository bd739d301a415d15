#pragma once

class Dataset;

// The single-row key counter (dataset adid over table "id").
namespace idcounter {

// At start-up: an empty counter table gets one row with id 1.
void seed(Dataset &adid);
// Makes the first row current and reads its id; the counter is not changed.
int take(Dataset &adid);
// dodajid: first row, edit, id + 1, apply, close and reopen adid.
void advance(Dataset &adid);

}
