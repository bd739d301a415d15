#pragma once

#include <QString>
#include <QWidget>

class Desktop;

// The update kit as the main window uses it (WebUpdate1, WebUpdateWizard1,
// WebUpdateWizardPolish1 live inside).
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    UpdateCheck(Desktop &desktop, const QString &appDir, const QString &updateServer,
                QWidget *owner, QObject *parent = nullptr);

    // Button1Click: choose the control file by edition, run the wizard modally
    // in the application directory, then start "Didozuroruri.exe". The caller ends the program.
    void run(const QString &soft);
};
