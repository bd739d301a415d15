#pragma once

#include <QNetworkReply>
#include <QString>

// What a failed transfer says, in Polish: the reason phrases of the server
// and the network layer's texts are English (and the server's own choice).
namespace transfertexts {

// "Błąd: serwer odpowiedział kodem 404 (nie ma takiego pliku na serwerze), plik nie został pobrany."
QString statusText(int status);

// A failure of the connection to `host`, in the network manager's terms.
QString networkErrorText(QNetworkReply::NetworkError error, const QString &host);

}
