#pragma once

#include "documents/pagedownload.h"

#include <QString>

// Every sentence a failed transfer ends with, in Polish and in one place: the
// reason phrases of a server and the transfer library's own messages are
// English (and the server's own choice), so none of them is shown.
namespace transfertexts {

// "Błąd: serwer odpowiedział kodem 404 (nie ma takiego pliku na serwerze), plik nie został pobrany."
QString statusText(int status);

// A failure of the transfer library (its result code) on the way to `host`.
QString connectionText(int curlCode, const QString &host);

// The engine's reason why a web page's download broke off; `path` is the file it was writing.
QString pageFailureText(PageDownload::Failure failure, const QString &path);

// The connection ended before the whole body arrived, or what arrived is no HTTP answer.
QString brokenText();

// The body was sent compressed (`codings` as the server named them) though we asked for it as stored.
QString encodedText(const QString &codings);

// The file (or a folder on its way) cannot be made or written.
QString cannotWriteText(const QString &path);

// Nothing arrived for `seconds`.
QString stalledText(qint64 seconds);

// The address names no usable file.
QString badNameText(const QString &address);

// The transfer library cannot be loaded (`detail` says why).
QString noLibraryText(const QString &detail);

}
