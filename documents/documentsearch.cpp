#include "documents/documentsearch.h"

#include "data/dataset.h"
#include "documents/documentfilter.h"
#include "documents/tszukdok.h"

#include <QLineEdit>
#include <QMessageBox>

namespace documentsearch {

bool runSearch(Tszukdok &dialog, Dataset &documents)
{
    dialog.Edit1->clear();
    dialog.exec(); // however it was closed, the search runs
    documentfilter::apply(documents, documentfilter::byPhrase(dialog.Edit1->text()));
    return documents.recordCount() > 0;
}

void reportNothingFound(QWidget *parent)
{
    QMessageBox::information(parent, parent ? parent->window()->windowTitle() : QString(),
                             QStringLiteral("nie znalazłem żadnego dokumentu"));
}

}
