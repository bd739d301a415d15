#pragma once

class Dataset;
class QWidget;
class Tszukdok;

// The phrase search of the documents list, in two steps so that the caller can
// show the documents page between them:
//   const bool found = documentsearch::runSearch(szukdok, fdb.addok);
//   <show content page 0>
//   if (!found) documentsearch::reportNothingFound(this);
namespace documentsearch {

// Empties the dialog's edit box, shows the dialog modally and filters the
// documents to the names that contain the phrase. A phrase without Polish
// letters that finds nothing is tried again with the names' Polish letters read
// as plain ones. Returns whether any row passes.
bool runSearch(Tszukdok &dialog, Dataset &documents);

// The information box for a search without result.
void reportNothingFound(QWidget *parent);

}
