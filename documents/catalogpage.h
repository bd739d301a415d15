#pragma once

#include <QWidget>
#include <functional>

class Tfdb;
class WebCopy;
class Desktop;

// Content page 0 (TabSheet1): category tree, documents grid, text-size bar.
class CatalogPage : public QWidget
{
    Q_OBJECT
public:
    // windowCaption gives the caption the base path on the server is chosen by.
    CatalogPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                const QString &documentServer, std::function<QString()> windowCaption,
                QWidget *parent = nullptr);

    // FormShow step 13: loads the category tree from a bare file name in the current directory.
    void loadCategoryTree(const QString &fileName);
    void setTextSize(int points); // FormShow step 10 (tree and list)

private:
    Tfdb &m_fdb;
};
