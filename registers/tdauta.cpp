#include "registers/tdauta.h"

Tdauta::Tdauta(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dauta"));
    setWindowTitle(QStringLiteral("Samochody"));
}
