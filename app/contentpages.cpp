/*
 * Builds the pages of a tab stack on demand and keeps them. Each accessor hands its page number
 * and a maker to page(), which returns what m_built holds at that number or else runs the maker
 * and puts the result into the sheet there. addSheets() must therefore have filled the stack
 * before the first accessor runs. show() goes through the same accessors, and setTextSize() both
 * updates pages that exist and leaves the size for those made later.
 */
#include "app/contentpages.h"

#include "app/dialogs.h"
#include "documents/catalogpage.h"
#include "documents/contentindex/contentindex.h"
#include "documents/declarationspage.h"
#include "documents/documentopener.h"
#include "documents/downloadspage.h"
#include "documents/pagedownload.h"
#include "documents/webcopy.h"
#include "extras/webpage.h"
#include "registers/contractorspage.h"
#include "registers/employeespage.h"
#include "registers/personnelpage.h"
#include "registers/vehiclespage.h"

#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

void ContentPages::addSheets(QTabWidget &stack)
{
    // A sheet's position in this list is its page number; the digits in its name are not.
    // TabSheet9 stands at 6 and TabSheet8 at 7, so sorting the names would put two pages into each
    // other's sheets.
    for (const char *sheet : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6", "TabSheet9",
                              "TabSheet8", "TabSheet10"}) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(sheet));
        // page() adds the built page to this layout, so a sheet without one would fail there.
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        stack.addTab(page, QString::fromLatin1(sheet));
    }
}

ContentPages::ContentPages(QTabWidget &stack, Parts parts) : m_stack(stack), m_parts(std::move(parts))
{
}

template <class Page, class Make>
Page &ContentPages::page(int index, Make &&make)
{
    // A reference to the array element, so the assignment below fills m_built itself. It is set
    // last: if make() throws, the slot stays null and the next call tries again.
    QWidget *&slot = m_built[index];
    if (!slot) {
        Page *built = make();
        m_stack.widget(index)->layout()->addWidget(built);
        slot = built;
    }
    // The cast is unchecked, so a page number must be used with the same Page type everywhere.
    return *static_cast<Page *>(slot);
}

template <class Page>
Page *ContentPages::withTextSize(Page *page) const
{
    // While no size has been set, m_textSize is 0 and the page keeps the size it was built with.
    if (m_textSize > 0)
        page->setTextSize(m_textSize);
    return page;
}

CatalogPage &ContentPages::catalogPage()
{
    return page<CatalogPage>(0, [this] {
        return withTextSize(new CatalogPage(m_parts.fdb, m_parts.webCopy, m_parts.desktop, m_parts.appDir,
                                            m_parts.documentServer, m_parts.windowCaption));
    });
}

EmployeesPage &ContentPages::employeesPage()
{
    return page<EmployeesPage>(1, [this] {
        // Asking for these dialogs builds those that do not exist yet, so the first use of this
        // page can create four dialogs as well.
        Dialogs &d = m_parts.dialogs;
        return new EmployeesPage(m_parts.fdb, d.dprac(), d.spozn(), d.l44(), d.urlopy1());
    });
}

ContractorsPage &ContentPages::contractorsPage()
{
    return page<ContractorsPage>(2, [this] { return new ContractorsPage(m_parts.fdb, m_parts.dialogs.dkontr()); });
}

PersonnelPage &ContentPages::personnelPage()
{
    return page<PersonnelPage>(3, [this] { return new PersonnelPage(m_parts.fdb, m_parts.dialogs.akta()); });
}

DeclarationsPage &ContentPages::declarationsPage()
{
    return page<DeclarationsPage>(4, [this] {
        return withTextSize(new DeclarationsPage(m_parts.fdb, m_parts.webCopy, m_parts.desktop, m_parts.appDir,
                                                 m_parts.documentServer));
    });
}

WebPage &ContentPages::webPage()
{
    return page<WebPage>(5, [this] {
        // Downloads the web page starts go where the other downloads go, under "Internet".
        WebCopy &copy = m_parts.webCopy;
        // The handler stays with the page after this call returns, so it holds its own copy of the
        // path. The WebCopy is held by reference and must outlive the page.
        const QString appDir = m_parts.appDir;
        return new WebPage(m_parts.desktop, [&copy, appDir](std::unique_ptr<PageDownload> download) {
            copy.downloadFromPage(std::move(download), documentopener::webDownloadsRoot(appDir) + QLatin1Char('/'),
                                  documentopener::documentsRoot(appDir));
        });
    });
}

DownloadsPage &ContentPages::downloadsPage()
{
    return page<DownloadsPage>(6, [this] {
        auto *p = new DownloadsPage(m_parts.desktop, m_parts.appDir);
        p->addContentSearch(m_parts.contentIndex);
        // Opening this page asks for the index at once instead of waiting for the timer set at
        // start-up.
        m_parts.contentIndex.start();
        return p;
    });
}

VehiclesPage &ContentPages::vehiclesPage()
{
    return page<VehiclesPage>(7, [this] { return new VehiclesPage(m_parts.fdb, m_parts.dialogs.dauta()); });
}

void ContentPages::build(int index)
{
    switch (index) {
    case 0: catalogPage(); break;
    case 1: employeesPage(); break;
    case 2: contractorsPage(); break;
    case 3: personnelPage(); break;
    case 4: declarationsPage(); break;
    case 5: webPage(); break;
    case 6: downloadsPage(); break;
    case 7: vehiclesPage(); break;
    default: break; // content page 8 is empty
    }
}

void ContentPages::show(int index)
{
    // Built before the switch, so the sheet is already filled when it becomes current.
    build(index);
    m_stack.setCurrentIndex(index);
}

void ContentPages::setTextSize(int points)
{
    // Stored first, because withTextSize() reads it for pages built later. The m_built tests
    // matter: calling an accessor without them would build the page just to set its size.
    m_textSize = points;
    // Pages not built yet get the size when they are.
    if (m_built[0])
        catalogPage().setTextSize(points);
    if (m_built[4])
        declarationsPage().setTextSize(points);
}
