#include "dataviews/errorbox.h"

#include <QMessageBox>

namespace errorbox {

void show(QWidget *parent, const QString &message)
{
    QMessageBox::critical(parent, QStringLiteral("Błąd"), message);
}

}
