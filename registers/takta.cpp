#include "registers/takta.h"

Takta::Takta(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("akta"));
    setWindowTitle(QStringLiteral("Akta osobowe"));
}
