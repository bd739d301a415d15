#include "registers/tspozn.h"

Tspozn::Tspozn(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("spozn"));
    setWindowTitle(QStringLiteral("Spóźnienia"));
}
