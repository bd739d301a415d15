/*
 * Turns the two ways a transfer can fail into one Polish sentence for the user. An HTTP status
 * goes through one switch and a connection error through another, and both have a fallback that
 * quotes the bare number, so an unlisted code still yields a readable message. The functions keep
 * no state and do not check that a failure took place, so that decision belongs to the caller.
 */
#include "documents/transfertexts.h"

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

QString networkErrorText(QNetworkReply::NetworkError error, const QString &host)
{
    // Errors are grouped by what the user can do about them, so proxy failures read like an
    // unreachable server and name the host that was asked for, not the proxy.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyConnectionClosedError:
        return QStringLiteral("Błąd: nie można połączyć się z serwerem %1.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("Błąd: połączenie z serwerem zostało przerwane, plik nie został pobrany.");
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("Błąd: serwer wymaga logowania, plik nie został pobrany.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Błąd: nie można nawiązać bezpiecznego połączenia z serwerem %1.").arg(host);
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Błąd: serwer wskazał inny adres, plik nie został pobrany.");
    default:
        // Cancellation and content errors also end here, as does NoError, so call this only after
        // a real failure. OperationCanceledError, for example, is shown as code 5.
        return QStringLiteral("Błąd połączenia z serwerem (kod błędu %1), plik nie został pobrany.").arg(int(error));
    }
}

}
