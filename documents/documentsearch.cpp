#include "documents/documentsearch.h"

#include "data/dataset.h"
#include "data/polishletters.h"
#include "documents/documentfilter.h"
#include "documents/tszukdok.h"

#include <QLineEdit>
#include <QMessageBox>

namespace documentsearch {

bool runSearch(Tszukdok &dialog, Dataset &documents)
{
    dialog.Edit1->clear();
    dialog.exec(); // however it was closed, the search runs
    const QString phrase = dialog.Edit1->text();
    const QString asTyped = documentfilter::byPhrase(phrase);
    documentfilter::apply(documents, asTyped);
    if (documents.recordCount() > 0 || polishletters::contains(phrase))
        return documents.recordCount() > 0;
    // Typed without Polish letters: try again reading them as plain ones. The
    // filter is on already, so the new text alone re-filters, in one pass.
    documents.setFilterText(documentfilter::byPhraseIgnoringPolishLetters(phrase));
    if (documents.recordCount() > 0)
        return true;
    // Nothing either way: the phrase as typed stays the filter, as before.
    documents.setFilterText(asTyped);
    return false;
}

void reportNothingFound(QWidget *parent)
{
    QMessageBox::information(parent, parent ? parent->window()->windowTitle() : QString(),
                             QStringLiteral("nie znalazłem żadnego dokumentu"));
}

}
