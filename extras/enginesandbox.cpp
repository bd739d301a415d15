/*
 * Decides from the user id and the environment whether the web engine may be started, and supplies
 * the message to show when it may not.
 */
#include "extras/enginesandbox.h"

#include <QStringList>

#include <unistd.h>

namespace enginesandbox {

namespace {

bool sandboxTurnedOff(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")).isEmpty())
        return true;
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The list is searched for a whole entry, so a longer flag that merely contains this text does
    // not count.
    return flags.contains(QStringLiteral("--no-sandbox"));
}

}

QString refusal(unsigned uid, const QProcessEnvironment &environment)
{
    // An empty result means the engine can be started. The environment matters only for uid 0;
    // other users pass whatever it holds.
    if (uid != 0 || sandboxTurnedOff(environment))
        return {};
    return QStringLiteral("Nie można wyświetlić strony: program działa z uprawnieniami administratora "
                          "(root), a przeglądarka internetowa programu nie uruchamia się z tymi "
                          "uprawnieniami ze względów bezpieczeństwa. Uruchom program jako zwykły "
                          "użytkownik. Jeśli musi działać jako administrator, ustaw przed jego "
                          "uruchomieniem zmienną środowiskową QTWEBENGINE_DISABLE_SANDBOX=1, która "
                          "wyłącza to zabezpieczenie przeglądarki na czas tego uruchomienia. Pozostałe "
                          "funkcje programu działają normalnie; przycisk „Otwórz w przeglądarce” "
                          "otwiera stronę w przeglądarce systemu.");
}

QString refusalHere()
{
    // The environment is read on each call, so the answer follows variables changed since the
    // program started.
    return refusal(getuid(), QProcessEnvironment::systemEnvironment());
}

}
