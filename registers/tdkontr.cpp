#include "registers/tdkontr.h"

Tdkontr::Tdkontr(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dkontr"));
    setWindowTitle(QStringLiteral("Kontrahenci"));
}
