#include "documents/transfertexts.h"

#include <QDir>

#include <curl/curl.h>

namespace transfertexts {

QString statusText(int status)
{
    // Stays empty for a status without a case below, which selects the shorter sentence without
    // brackets. Status 418, for example, gives "kodem 418, plik nie został pobrany".
    QString meaning;
    switch (status) {
    case 204: case 205: meaning = QStringLiteral("serwer nie przesłał pliku"); break;
    case 206: meaning = QStringLiteral("serwer przesłał tylko część pliku"); break;
    case 300: case 301: case 302: case 303: case 307: case 308:
        meaning = QStringLiteral("serwer wskazał inny adres, a plik pobierany jest tylko z serwera dokumentów");
        break;
    case 304: meaning = QStringLiteral("serwer nie przesłał pliku"); break;
    case 400: meaning = QStringLiteral("nieprawidłowe żądanie"); break;
    case 401: case 407: meaning = QStringLiteral("serwer wymaga logowania"); break;
    case 403: meaning = QStringLiteral("brak dostępu do pliku"); break;
    case 404: meaning = QStringLiteral("nie ma takiego pliku na serwerze"); break;
    case 408: case 504: meaning = QStringLiteral("serwer nie odpowiedział w czasie"); break;
    case 410: meaning = QStringLiteral("plik usunięto z serwera"); break;
    case 429: meaning = QStringLiteral("zbyt wiele żądań, spróbuj później"); break;
    case 500: meaning = QStringLiteral("wewnętrzny błąd serwera"); break;
    case 502: case 503: meaning = QStringLiteral("serwer jest chwilowo niedostępny"); break;
    default: break;
    }
    if (meaning.isEmpty())
        return QStringLiteral("Błąd: serwer odpowiedział kodem %1, plik nie został pobrany.").arg(status);
    // The number must be filled in first: each arg() replaces the lowest marker left, so the
    // status takes %1 and the meaning %2.
    return QStringLiteral("Błąd: serwer odpowiedział kodem %1 (%2), plik nie został pobrany.").arg(status).arg(meaning);
}

QString connectionText(int curlCode, const QString &host)
{
    switch (CURLcode(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Błąd: nie można połączyć się z serwerem %1.").arg(host);
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: // also an answer that is no HTTP at all
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return brokenText();
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return QStringLiteral("Błąd: serwer wymaga logowania, plik nie został pobrany.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Błąd: nie można nawiązać bezpiecznego połączenia z serwerem %1.").arg(host);
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("Błąd: serwer wskazał inny adres, plik nie został pobrany.");
    default:
        return QStringLiteral("Błąd połączenia z serwerem (kod błędu %1), plik nie został pobrany.").arg(curlCode);
    }
}

QString pageFailureText(PageDownload::Failure failure, const QString &path)
{
    switch (failure) {
    case PageDownload::Failure::File: return cannotWriteText(path);
    case PageDownload::Failure::Network: return brokenText();
    case PageDownload::Failure::Unauthorized:
        return QStringLiteral("Błąd: serwer wymaga logowania albo odmówił dostępu, plik nie został pobrany.");
    case PageDownload::Failure::Server:
        return QStringLiteral("Błąd: serwer nie przesłał pliku w całości, plik nie został pobrany.");
    default: return QStringLiteral("Błąd: pobieranie zostało przerwane, plik nie został pobrany.");
    }
}

QString brokenText()
{
    return QStringLiteral("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany.");
}

QString encodedText(const QString &codings)
{
    return QStringLiteral("Błąd: serwer przesłał plik w postaci zakodowanej (%1), plik nie został pobrany.").arg(codings);
}

QString cannotWriteText(const QString &path)
{
    return QStringLiteral("Błąd: nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(path));
}

QString stalledText(qint64 seconds)
{
    return QStringLiteral("Błąd: serwer przestał przesyłać dane (nic nie nadeszło przez %1 s), plik nie został pobrany.")
        .arg(seconds);
}

QString badNameText(const QString &address)
{
    return QStringLiteral("Błąd: adres %1 nie wskazuje prawidłowej nazwy pliku.").arg(address);
}

QString noLibraryText(const QString &detail)
{
    return QStringLiteral("Błąd: nie można wczytać biblioteki libcurl, której program używa do pobierania plików (%1), "
                          "plik nie został pobrany.")
        .arg(detail);
}

}
