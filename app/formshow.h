#pragma once

#include <QString>

class Tfdb;
class Tgl;

// The main window's one-time show handler FormShow: the edition profile on the
// ribbon, the declarations database replaced if a new one waits, the four
// database files opened and the datasets with them, the id counter seeded,
// the text sizes, the start content page and the category tree; then the
// work that waits for the window to be up (the index of the downloaded files'
// text, the expiry reminders).
namespace formshow {

// Runs on `gl` once its `soft` is set. A step that fails reports its failure,
// naming the file, and the steps after it still run: a file that cannot be
// opened costs only its own datasets.
void run(Tgl &gl, Tfdb &fdb, const QString &appDir);

}
