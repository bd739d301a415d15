#include "registers/tzatrud.h"

Tzatrud::Tzatrud(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("zatrud"));
    setWindowTitle(QStringLiteral("Zatrudnienie"));
}
