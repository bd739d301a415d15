#include "documents/catalogpage.h"

CatalogPage::CatalogPage(Tfdb &fdb, WebCopy &, Desktop &, const QString &, const QString &,
                         std::function<QString()>, QWidget *parent)
    : QWidget(parent), m_fdb(fdb)
{
}

void CatalogPage::loadCategoryTree(const QString &) {}
void CatalogPage::setTextSize(int) {}
