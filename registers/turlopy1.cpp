#include "registers/turlopy1.h"

Turlopy1::Turlopy1(Tfdb &fdb, QWidget *parent) : QDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("urlopy1"));
    setWindowTitle(QStringLiteral("urlopy1"));
}
