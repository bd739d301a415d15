#include "extras/updatecheck.h"

UpdateCheck::UpdateCheck(Desktop &, const QString &, const QString &, QWidget *, QObject *parent)
    : QObject(parent)
{
}

void UpdateCheck::run(const QString &) {}
