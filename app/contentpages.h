#pragma once

#include <QString>

#include <functional>

class CatalogPage;
class ContentIndex;
class ContractorsPage;
class DeclarationsPage;
class Desktop;
class Dialogs;
class DownloadsPage;
class EmployeesPage;
class PersonnelPage;
class QTabWidget;
class QWidget;
class Tfdb;
class VehiclesPage;
class WebCopy;
class WebPage;

// The pages of the content stack PageControl1. Each is built into its sheet
// the first time anything asks for it (a command, a page switch, the expiry
// reminders) and kept from then on: these accessors are the only way to a
// page, and none of them can hand out a page that is not there.
class ContentPages
{
public:
    // Adds the nine empty sheets to `stack`, in page-number order.
    static void addSheets(QTabWidget &stack);

    struct Parts
    {
        Tfdb &fdb;
        Dialogs &dialogs;
        WebCopy &webCopy;
        ContentIndex &contentIndex;
        Desktop &desktop;
        QString appDir;
        QString documentServer;
        std::function<QString()> windowCaption; // the server's base path is chosen by it
    };
    ContentPages(QTabWidget &stack, Parts parts);
    ContentPages(const ContentPages &) = delete;
    ContentPages &operator=(const ContentPages &) = delete;

    CatalogPage &catalogPage();         // 0
    EmployeesPage &employeesPage();     // 1
    ContractorsPage &contractorsPage(); // 2
    PersonnelPage &personnelPage();     // 3
    DeclarationsPage &declarationsPage(); // 4
    WebPage &webPage();                 // 5
    DownloadsPage &downloadsPage();     // 6
    VehiclesPage &vehiclesPage();       // 7

    // Shows content page `index`, built there on its first showing.
    void show(int index);

    // The text size of the catalogue's tree and list and of the declarations
    // list; a page built later gets it too.
    void setTextSize(int points);

private:
    void build(int index);
    // Content page `index`, made by `make` and put into its sheet the first time.
    template <class Page, class Make>
    Page &page(int index, Make &&make);
    // A page that shows text in the size set by setTextSize(), given it.
    template <class Page>
    Page *withTextSize(Page *page) const;

    QTabWidget &m_stack;
    Parts m_parts;
    int m_textSize = 0; // 0 until set
    QWidget *m_built[9] = {}; // by page number; null until built
};
