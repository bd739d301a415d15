/*
 * Puts up a modal critical message box, and wraps the reason for a refused record in a fixed
 * sentence.
 */
#include "dataviews/errorbox.h"

#include <QMessageBox>

namespace errorbox {

void show(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("Błąd"), message);
}

void showNotStored(QWidget *parent, const QString &why)
{
    show(parent, QStringLiteral("Rekord nie został zapisany.\n\nPrzyczyna: %1").arg(why));
}

}
