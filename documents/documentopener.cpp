/*
 * Turns a row's folder and file name into a local path and a server address that mirror each
 * other, then opens the file or fetches it. The caption helper yields the server directory and the
 * root helpers the local one; openOrFetch takes both as parameters. It works in a fixed order: row
 * check, link check, local copy, download. Nothing is kept between calls.
 */
#include "documents/documentopener.h"

#include "data/dataset.h"
#include "documents/pathsafety.h"
#include "documents/webcopy.h"
#include "platform/appdir.h"
#include "platform/desktopreport.h"
#include "platform/linkcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace documentopener {

// The comparison is exact, case included: a caption that differs by one letter or a trailing blank
// gets "/tarkel/".
QString basePathForCaption(const QString &caption)
{
    if (caption == QLatin1String("Merovin XQ") || caption == QLatin1String("SELDAR 2015 - CENTRUM DOKUMENTACJI"))
        return QStringLiteral("/merovin/");
    if (caption == QLatin1String("SELDAR 2015 - DEDORADIZ"))
        return QStringLiteral("/dedoradiz/");
    return QStringLiteral("/tarkel/");
}

QString declarationsBasePath()
{
    return QStringLiteral("/deklaracje/");
}

QString documentsRoot(const QString &appDir)
{
    return appDir + QStringLiteral("/Pobrane");
}

QString declarationsRoot(const QString &appDir)
{
    return appDir + QStringLiteral("/Pobrane/e-deklaracje");
}

QString webDownloadsFolderName()
{
    return QStringLiteral("Internet");
}

QString webDownloadsRoot(const QString &appDir)
{
    return documentsRoot(appDir) + QLatin1Char('/') + webDownloadsFolderName();
}

void openOrFetch(Desktop &desktop, WebCopy &webCopy, const QString &localRoot, const QString &documentServer,
                 const QString &basePath, const QVariant &patch, const QVariant &nazwa, QWidget *owner)
{
    QString folder = patch.isNull() ? QString() : patch.toString();
    const QString name = nazwa.isNull() ? QString() : nazwa.toString();
    if (!pathsafety::isSafeDocument(folder, name)) {
        QMessageBox::critical(owner, QStringLiteral("Błąd"), pathsafety::unsafeRowText(folder, name));
        return;
    }
    // The stored path ends with a backslash; one that does not still names a
    // folder, so the local file and the address agree on where the name goes.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');

    const QString targetFolder = appdir::join(localRoot, folder);
    const QString localFile = targetFolder + name;
    // A link planted in the download folder would carry the write (or the
    // user's later edits of an opened copy) outside it.
    const QString guardedBase = QFileInfo(QDir::cleanPath(localRoot)).path(); // the root itself is guarded too
    // For localRoot "C:/app/Pobrane" guardedBase is "C:/app". cleanPath drops a trailing slash
    // first; with it, path() would return the root itself and leave the root unchecked.
    if (linkcheck::passesThroughLink(guardedBase, localFile)) {
        QMessageBox::critical(owner, QStringLiteral("Błąd"), pathsafety::linkRefusal(localFile));
        return;
    }
    // Comes after the link check, so that opening is covered by it as well as writing. A file that
    // exists is taken as it is, without comparing it with the server's.
    if (QFileInfo::exists(localFile)) {
        desktopreport::openFile(desktop, localFile, owner, owner);
        return;
    }
    QUrl address(documentServer);
    // DecodedMode takes the names literally: a '%' or '#' in a file name is encoded as part of the
    // path instead of being read as an escape or a fragment.
    address.setPath(address.path(QUrl::FullyDecoded) + basePath + appdir::toSlashes(folder) + name,
                    QUrl::DecodedMode);
    webCopy.download(address, targetFolder, guardedBase);
}

void openCurrentRow(Desktop &desktop, WebCopy &webCopy, const QString &localRoot,
                    const QString &documentServer, const QString &basePath, const Dataset &rows,
                    QWidget *owner)
{
    if (!rows.hasCurrentRow())
        return;
    openOrFetch(desktop, webCopy, localRoot, documentServer, basePath,
                rows.fieldValue(QStringLiteral("patch")), rows.fieldValue(QStringLiteral("nazwa")), owner);
}

}
