/*
 * Sets up the update component with server address, key and built version, then hands it to the
 * wizard that shows it. run() picks the control file for the edition, holds the caller in the
 * modal wizard and then starts the updater, whatever the wizard's outcome. Component and wizard
 * are made once and shared by later calls, so an address chosen in one run stays until another
 * edition in the table replaces it.
 */
#include "extras/updatecheck.h"

#include "buildsettings.h"
#include "extras/webupdate.h"
#include "extras/webupdatewizard.h"
#include "platform/desktop.h"
#include "platform/desktopreport.h"

#include <QDir>
#include <QMessageBox>

namespace {

struct EditionControlFile
{
    const char *edition;
    const char *path;
};

// Compared exactly, case and blanks included, in this order.
const EditionControlFile controlFiles[] = {
    {"Merovin XQ", "/update/merupt.txt"},
    {"Tarkel XQ", "/update/tarupt.txt"},
    {"SELDAR 2015 - CENTRUM DOKUMENTACJI", "/update/sledarcentrum.txt"},
    {"SELDAR 2015 - DEDORADIZ", "/update/sledarprzetargi.txt"},
    {"SELDAR 2015-DEKLARACJE", "/update/sledardeklaracje.txt"},
    {"SELDAR 2015", "/update/sledar.txt"},
    {"SELDAR 2015 - TRANSPORT", "/update/sledartransport.txt"},
};

}

UpdateCheck::UpdateCheck(Desktop &desktop, const QString &appDir, const QString &updateServer,
                         QWidget *owner, QObject *parent)
    : UpdateCheck(desktop, appDir, updateServer, QString::fromLatin1(buildsettings::updatePublicKey), owner, parent)
{
}

UpdateCheck::UpdateCheck(Desktop &desktop, const QString &appDir, const QString &updateServer,
                         const QString &publicKeyHex, QWidget *owner, QObject *parent)
    : QObject(parent), m_desktop(desktop), m_appDir(appDir), m_updateServer(updateServer),
      m_update(new WebUpdate(appDir, this)), m_owner(owner)
{
    m_update->setObjectName(QStringLiteral("WebUpdate1"));
    // The address in force until chooseControlFile() first finds a matching edition.
    m_update->URL = updateServer + QStringLiteral("/update/tarupt.txt");
    m_update->setPublicKey(publicKeyHex);
    const QStringList built = QString::fromLatin1(buildsettings::programVersion).split(QLatin1Char(' '));
    // value() gives an empty string for a part that is not there, so a version text without a
    // blank passes an empty time to parse() instead of reading past the list.
    m_update->setBuiltVersion(VersionFormat().parse(built.value(0), built.value(1)));
    m_wizard = new WebUpdateWizard(desktop, m_update, WebUpdateWizardPolish(), owner);
    m_wizard->setObjectName(QStringLiteral("WebUpdateWizard1"));
}

UpdateCheck::~UpdateCheck()
{
    // The wizard works on m_update, which as a child of this object is deleted only after this
    // body, so the wizard has to go first.
    delete m_wizard; // unless its owner window went first
}

void UpdateCheck::chooseControlFile(const QString &soft)
{
    // Only the whole text matches: "SELDAR 2015 - TRANSPORT" passes the "SELDAR 2015" row and gets
    // "/update/sledartransport.txt" behind the server address.
    for (const EditionControlFile &row : controlFiles)
        if (soft == QLatin1String(row.edition)) {
            m_update->URL = m_updateServer + QLatin1String(row.path);
            return;
        }
}

void UpdateCheck::run(const QString &soft)
{
    chooseControlFile(soft);
    m_update->setEdition(soft);
    QDir::setCurrent(m_appDir);
    m_wizard->exec();
    // Found in the current directory, which is now the application directory.
    // The program ends after this whatever the desktop answers, so a refusal
    // is told first, or the window would just vanish.
    const QString updater = QStringLiteral("Didozuroruri.exe");
    const DesktopResult started = m_desktop.startProgram(updater);
    if (!started.ok())
        QMessageBox::critical(m_owner, QStringLiteral("Błąd"),
                              desktopreport::cannotStartProgram(QDir(m_appDir).filePath(updater), started.reason())
                                  + QStringLiteral(" Program zostanie teraz zamknięty."));
}
