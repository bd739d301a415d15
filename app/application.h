#pragma once

#include <QApplication>

// The application object. Its notify() is the last guard for an error no
// handler caught at its edge: a standard error box, the rest of that command
// skipped, and the program goes on. An error that gets this far has unwound
// through Qt's own frames, which Qt does not support: every one is a fault.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // How many errors reached notify() (see above); tests require none.
    int uncaughtErrors() const { return m_uncaughtErrors; }

    // Qt's own texts (standard buttons, edit menus, date pickers) in Polish.
    void loadPolish();

private:
    int m_uncaughtErrors = 0;
};

// Shows an error in the standard error box (used by notify and by start-up).
void showError(const QString &message);
