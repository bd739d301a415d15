#include "documents/tszukdok.h"

#include <QLineEdit>

Tszukdok::Tszukdok(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("szukdok"));
    setWindowTitle(QStringLiteral("Szukaj"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
}
