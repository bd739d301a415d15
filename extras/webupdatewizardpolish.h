/*
 * Holds the wizard's wording as plain data with a default for each text. A caller
 * default-constructs the struct, overwrites the members it wants different and passes it to the
 * WebUpdateWizard constructor, which takes the Polish defaults when given none. The wizard keeps
 * its own copy, so changes must be made before it is constructed.
 */
#pragma once

#include <QString>

// The wizard's Polish texts (WebUpdateWizardPolish1); each is shown as it stands.
struct WebUpdateWizardPolish
{
    // Names the button labelled by StartButton, so the two have to be changed together.
    QString Welcome = QStringLiteral("Naciśnij START aby sprawdzić dostępność uaktualnień");
    QString StartButton = QStringLiteral("Start");
    QString NextButton = QStringLiteral("Dalej");
    QString ExitButton = QStringLiteral("Wyjście");
    QString RestartButton = QStringLiteral("Zakończ");
    QString CancelButton = QStringLiteral("Anuluj");
    QString FailedDownload = QStringLiteral("Nie udało sie pobrać aktualizacji");
    QString GetUpdateButton = QStringLiteral("Pobierz");
    QString NewVersionFound = QStringLiteral("Znaleziono nową wersję");
    QString NewVersion = QStringLiteral("Nowa wersja");
    QString NoNewVersionAvail = QStringLiteral("Nie znaleziono nowszej wersji");
    QString NewVersionAvail = QStringLiteral("Dostępna jest nowsza wersja");
    QString CurrentVersion = QStringLiteral("Aktualna wersja");
    QString NoFilesFound = QStringLiteral("Nie odnaleziono plików na serwerze");
    QString NoUpdateOnServer = QStringLiteral("brak aktualizacji na serwerze!");
    QString CannotConnect = QStringLiteral("Brak połączenia z serwerem");
    QString WhatsNew = QStringLiteral("Co nowego?");
    QString License = QStringLiteral("Licencja");
    QString AcceptLicense = QStringLiteral("Akceptujê licencjê");
    QString NotAcceptLicense = QStringLiteral("Nie akceptujê licencji");
    QString ComponentsAvail = QStringLiteral("Dostępne komponenty");
    QString DownloadingFiles = QStringLiteral("Pobieranie plików");
    QString CurrentProgress = QStringLiteral("Postęp  pliku");
    QString TotalProgress = QStringLiteral("Łączny postęp");
    QString UpdateComplete = QStringLiteral("Aktualizacja zakończona!");
    // Tells the user to press "zakończ", the word RestartButton carries; a new label there needs a
    // new sentence here.
    QString RestartInfo = QStringLiteral("Naciśnij zakończ");
    // Same wording as LicensePopup but a separate member, so either can be changed alone.
    QString WhatsNewPopup = QStringLiteral("View in Notepad");
    QString LicensePopup = QStringLiteral("View in Notepad");
};
