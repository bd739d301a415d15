#pragma once

#include "extras/webupdatewizard.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class Desktop;
class WebUpdate;

// The update kit as the main window uses it: the component WebUpdate1, its
// wizard WebUpdateWizard1 and the wizard's texts WebUpdateWizardPolish1.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // Control files must carry a signature made with the key of the build.
    UpdateCheck(Desktop &desktop, const QString &appDir, const QString &updateServer,
                QWidget *owner, QObject *parent = nullptr);
    // The same with another public key (hex Ed25519).
    UpdateCheck(Desktop &desktop, const QString &appDir, const QString &updateServer,
                const QString &publicKeyHex, QWidget *owner, QObject *parent = nullptr);
    ~UpdateCheck() override;

    // Button1Click: choose the control file by edition, run the wizard modally
    // in the application directory, then start "Didozuroruri.exe", saying in a
    // box over the owner window when the desktop cannot. The caller ends the program.
    void run(const QString &soft);

    // Sets WebUpdate1's URL from the edition; an edition without its own
    // control file keeps the address it has.
    void chooseControlFile(const QString &soft);

    WebUpdate *WebUpdate1() const { return m_update; }
    WebUpdateWizard *WebUpdateWizard1() const { return m_wizard; }

private:
    Desktop &m_desktop;
    QString m_appDir;
    QString m_updateServer;
    WebUpdate *m_update;
    QPointer<WebUpdateWizard> m_wizard;
    QPointer<QWidget> m_owner;
};
