#include "registers/tl44.h"

Tl44::Tl44(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("l44"));
    setWindowTitle(QStringLiteral("Zwolnienia L4"));
}
