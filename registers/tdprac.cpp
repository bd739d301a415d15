#include "registers/tdprac.h"

Tdprac::Tdprac(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dprac"));
    setWindowTitle(QStringLiteral("Pracownik"));
}
