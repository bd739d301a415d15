#pragma once

#include <QString>
#include <QVariant>

class Dataset;
class Desktop;
class WebCopy;
class QWidget;

// The shared double-click logic of the documents and declarations lists: open
// the local copy if there is one, otherwise fetch it from the document server.
namespace documentopener {

// Base path on the document server chosen by the window caption:
// "Merovin XQ" and "SELDAR 2015 - CENTRUM DOKUMENTACJI" -> "/merovin/",
// "SELDAR 2015 - DEDORADIZ" -> "/dedoradiz/", anything else -> "/tarkel/".
QString basePathForCaption(const QString &caption);

// Base path of the declaration forms, the same in every edition.
QString declarationsBasePath();

// Local roots: appDir + "/Pobrane" for documents, appDir + "/Pobrane/e-deklaracje"
// for declaration forms.
QString documentsRoot(const QString &appDir);
QString declarationsRoot(const QString &appDir);

// Files a web page downloads lie directly in this folder of the download
// folder: appDir + "/Pobrane/Internet".
QString webDownloadsFolderName();
QString webDownloadsRoot(const QString &appDir);

// Opens localRoot/patch/nazwa through the desktop if it exists (the server is
// not contacted); otherwise starts webCopy on
// documentServer + basePath + patch (with '/') + nazwa into localRoot/patch.
// Null values count as empty text. A patch or nazwa that could leave the local
// root (or name a device), or whose way from localRoot (included) passes a
// symbolic link, is refused with an error box over `owner` and nothing is opened,
// fetched or written.
void openOrFetch(Desktop &desktop, WebCopy &webCopy, const QString &localRoot,
                 const QString &documentServer, const QString &basePath,
                 const QVariant &patch, const QVariant &nazwa, QWidget *owner);

// The same for the document in the current row of `rows` (its "patch" and
// "nazwa"); nothing without a current row.
void openCurrentRow(Desktop &desktop, WebCopy &webCopy, const QString &localRoot,
                    const QString &documentServer, const QString &basePath, const Dataset &rows,
                    QWidget *owner);

}
