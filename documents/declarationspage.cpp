#include "documents/declarationspage.h"

DeclarationsPage::DeclarationsPage(Tfdb &fdb, WebCopy &, Desktop &, const QString &,
                                   const QString &, QWidget *parent)
    : QWidget(parent), m_fdb(fdb)
{
}

void DeclarationsPage::showFamily(const QString &) {}
void DeclarationsPage::setTextSize(int) {}
