#include "documents/tinstr.h"

Tinstr::Tinstr(Desktop &, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("instr"));
    setWindowTitle(QStringLiteral("Instrukcje pomocnicze do e-deklaracji"));
}

void Tinstr::showOnFirstTopic()
{
    exec();
}
