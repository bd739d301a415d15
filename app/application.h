#pragma once

#include <QApplication>

// The application object. Its notify() is the one place that reports an error
// no command caught: a standard error box, the rest of that command skipped,
// and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's own texts (standard buttons, edit menus, date pickers) in Polish.
    void loadPolish();
};

// Shows an error in the standard error box (used by notify and by start-up).
void showError(const QString &message);
