#include "app/tgl.h"

#include "app/dialogs.h"
#include "app/application.h"
#include "app/ribbon.h"
#include "app/ribbonicons.h"
#include "app/theme.h"
#include "app/windowgeometry.h"
#include "buildsettings.h"
#include "data/dataerror.h"
#include "data/dbreplace.h"
#include "dataviews/errorbox.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "documents/catalogpage.h"
#include "documents/contentindex/contentindex.h"
#include "documents/declarationspage.h"
#include "documents/documentopener.h"
#include "documents/documentsearch.h"
#include "documents/downloadspage.h"
#include "documents/pagedownload.h"
#include "documents/tinstr.h"
#include "documents/tszukdok.h"
#include "documents/webcopy.h"
#include "extras/tools.h"
#include "extras/updatecheck.h"
#include "extras/webpage.h"
#include "extras/webprestart.h"
#include "extras/weblinks.h"
#include "platform/appdir.h"
#include "platform/desktop.h"
#include "registers/contractorspage.h"
#include "registers/employeespage.h"
#include "registers/expirywindow.h"
#include "registers/personnelpage.h"
#include "registers/vehiclespage.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using ribbonicons::Glyph;

namespace {

// The sheet names of the content pages, in page-number order.
const char *const kSheets[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5",
                               "TabSheet6", "TabSheet9", "TabSheet8", "TabSheet10"};

struct ButtonDef
{
    const char *name;
    const char *caption;
    Glyph glyph;
    const char *label; // text drawn on the picture
    void (Tgl::*handler)();
};

struct ToolbarDef
{
    const char *name;
    const char *caption;
    std::vector<ButtonDef> buttons;
};

struct PageDef
{
    const char *name;
    const char *tab;
    const char *innerPanel;
    std::vector<ToolbarDef> toolbars;
};

// The designed ribbon: pages, toolbars and buttons left to right, each with its command.
std::vector<PageDef> ribbonDefinition()
{
    return {
        {"AdvToolBarPager11", "Bazy danych", nullptr,
         {{"AdvToolBar1", "Niezbędniki",
           {{"AdvToolBarButton2", "Szefa", Glyph::People, "", &Tgl::AdvToolBarButton2Click},
            {"AdvToolBarButton3", "Sekretarki", Glyph::Secretary, "", &Tgl::AdvToolBarButton3Click},
            {"AdvToolBarButton1", "Akta osobowe", Glyph::Folder, "", &Tgl::AdvToolBarButton1Click}}}}},
        {"AdvPage1", "Dokumenty", nullptr,
         {{"AdvToolBar2", "Dokumenty",
           {{"AdvToolBarButton11", "Dokumenty", Glyph::Documents, "", &Tgl::AdvToolBarButton11Click},
            {"AdvToolBarButton12", "Szukaj dokumentu", Glyph::Search, "", &Tgl::AdvToolBarButton12Click},
            {"AdvToolBarButton15", "Moje dokumenty", Glyph::MyDocuments, "", &Tgl::AdvToolBarButton14Click}}}}},
        {"AdvPage2", "e - deklaracje", nullptr,
         {{"AdvToolBar3", "Dokumenty",
           {{"AdvToolBarButton10", "", Glyph::DeclarationSheet, "CIT", &Tgl::AdvToolBarButton10Click},
            {"AdvToolBarButton9", "", Glyph::DeclarationSheet, "PIT", &Tgl::AdvToolBarButton9Click},
            {"AdvToolBarButton8", "", Glyph::DeclarationSheet, "UPL", &Tgl::AdvToolBarButton8Click},
            {"AdvToolBarButton7", "", Glyph::DeclarationSheet, "UPO", &Tgl::AdvToolBarButton7Click},
            {"AdvToolBarButton6", "", Glyph::DeclarationSheet, "VAT", &Tgl::AdvToolBarButton6Click},
            {"AdvToolBarButton5", "", Glyph::DeclarationSheet, "INNE", &Tgl::AdvToolBarButton5Click}}},
          {"AdvToolBar5", "Instrukcje",
           {{"AdvToolBarButton13", "Pomoc", Glyph::DeclarationSheet, "", &Tgl::AdvToolBarButton13Click}}}}},
        {"AdvPage3", "Flota samochodowa", nullptr,
         {{"AdvToolBar4", "",
           {{"AdvToolBarButton4", "Samochody", Glyph::Car, "", &Tgl::AdvToolBarButton4Click}}}}},
        {"AdvPage4", "Dodatki", nullptr,
         {{"AdvToolBar6", "Dodatki",
           {{"AdvGlowButton26", "Tłumacz", Glyph::Translator, "", &Tgl::AdvGlowButton26Click},
            {"AdvGlowButton27", "Mapy", Glyph::Maps, "", &Tgl::AdvGlowButton27Click},
            {"AdvGlowButton28", "Akty prawne", Glyph::LegalActs, "", &Tgl::AdvGlowButton28Click},
            {"AdvGlowButton38", "Wiadomości", Glyph::News, "", &Tgl::AdvGlowButton38Click},
            {"AdvGlowButton29", "E-Firma", Glyph::Portal, "", &Tgl::AdvGlowButton29Click},
            {"AdvGlowButton37", "Notatnik", Glyph::Notepad, "", &Tgl::AdvGlowButton37Click},
            {"AdvGlowButton36", "Terminarz", Glyph::Calendar, "", &Tgl::AdvGlowButton36Click},
            {"AdvGlowButton46", "Kalkulator", Glyph::Calculator, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton47", "Zozozod ID", Glyph::IdCard, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton48", "Vivovivive DA", Glyph::Estimates, "", &Tgl::AdvGlowButton48Click},
            {"AdvGlowButton39", "Kosmira XQ", Glyph::Costs, "", &Tgl::AdvGlowButton39Click}}}}},
        {"AdvPage5", "Ustawienia", nullptr,
         {{"AdvToolBar7", "",
           {{"AdvGlowButton45", "Sprawdź aktualizacje", Glyph::Update, "", &Tgl::AdvGlowButton45Click}}}}},
        {"AdvPage6", "Wyceny i Kosztorysy", "AdvPage7",
         {{"AdvToolBar8", "Wyceny i Kosztorysy",
           {{"AdvGlowButton59", "Wyceny", Glyph::Estimates, "", &Tgl::AdvGlowButton48Click},
            {"AdvGlowButton51", "Kosztorysy", Glyph::Costs, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton50", "Kody CPV,CPC", Glyph::Codes, "", &Tgl::AdvGlowButton50Click},
            {"AdvGlowButton54", "Licytacje elektroniczne", Glyph::Auction, "", &Tgl::AdvGlowButton54Click},
            {"AdvGlowButton53", "Aukcje elektroniczne", Glyph::Auction, "", &Tgl::AdvGlowButton53Click},
            {"AdvGlowButton52", "Europejskie zamówienia publiczne", Glyph::Europe, "", &Tgl::AdvGlowButton52Click},
            {"AdvGlowButton56", "Polskie zamówienia publiczne", Glyph::Poland, "", &Tgl::AdvGlowButton56Click}}}}},
        {"AdvPage8", "Dodatki", "AdvPage9",
         {{"AdvToolBar9", "Dodatki",
           {{"AdvGlowButton60", "Tłumacz", Glyph::Translator, "", &Tgl::AdvGlowButton26Click},
            {"AdvGlowButton61", "Mapy", Glyph::Maps, "", &Tgl::AdvGlowButton27Click},
            {"AdvGlowButton62", "Akty prawne", Glyph::LegalActs, "", &Tgl::AdvGlowButton28Click},
            {"AdvGlowButton66", "Wiadomości", Glyph::News, "", &Tgl::AdvGlowButton38Click},
            {"AdvGlowButton63", "E-Firma", Glyph::Portal, "", &Tgl::AdvGlowButton29Click},
            {"AdvGlowButton65", "Notatnik", Glyph::Notepad, "", &Tgl::AdvGlowButton37Click},
            {"AdvGlowButton64", "Terminarz", Glyph::Calendar, "", &Tgl::AdvGlowButton36Click},
            {"AdvGlowButton68", "Kalkulator", Glyph::Calculator, "", &Tgl::AdvGlowButton39Click},
            {"AdvGlowButton69", "Zozozod ID", Glyph::IdCard, "", &Tgl::AdvGlowButton39Click}}}}},
        {"AdvPage10", "Ustawienia", nullptr,
         {{"AdvToolBar10", "",
           {{"AdvGlowButton49", "Sprawdź aktualizacje", Glyph::Update, "", &Tgl::AdvGlowButton45Click}}}}},
    };
}

} // namespace

namespace {
// Start-up work comes first: the index waits this long after the show handler.
constexpr int indexStartDelayMs = 1500;
}

Tgl::Tgl(Desktop &desktop, const QString &appDir, const QString &edition, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), m_desktop(desktop),
      m_appDir(appDir), m_edition(edition)
{
    setObjectName(QStringLiteral("gl"));
    setWindowTitle(QStringLiteral("gl"));
    resize(941, 574);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    AdvToolBarPager1 = new Ribbon(central);
    v->addWidget(AdvToolBarPager1);
    buildRibbon();
    // Set once the ribbon is complete: one polishing pass instead of one per button.
    AdvToolBarPager1->setLook(theme::ribbonLook());

    auto *panel1 = new QWidget(central);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pv = new QVBoxLayout(panel1);
    pv->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // The show handler hides the sheets' tabs; hidden from the start, adding
    // the sheets does not lay the tab row out again for each one.
    PageControl1->tabBar()->hide();
    for (const char *sheet : kSheets) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(sheet));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(0, 0, 0, 0);
        PageControl1->addTab(page, QString::fromLatin1(sheet));
    }
    pv->addWidget(PageControl1);
    v->addWidget(panel1, 1);

    Button1 = new QPushButton(QStringLiteral("Button1"), central);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &Tgl::Button1Click);
    setCentralWidget(central);

    WebCopy1 = new WebCopy(m_desktop, this);
    WebCopy1->setObjectName(QStringLiteral("WebCopy1"));
    WebCopy1->endWithWindow(this); // closing the main window ends running transfers too
    contentIndex = new ContentIndex(ContentIndex::defaultIndexPath(m_appDir),
                                    appdir::join(m_appDir, QStringLiteral("\\Pobrane")), this);
    connect(WebCopy1, &WebCopy::fileSaved, contentIndex, &ContentIndex::fileArrived);

    connect(AdvToolBarPager1, &Ribbon::closeClicked, this, &Tgl::AdvToolBarPager1CloseButtonClick);
    connect(AdvToolBarPager1, &Ribbon::minimiseClicked, this, &QWidget::showMinimized);
    connect(AdvToolBarPager1, &Ribbon::maximiseClicked, this, &Tgl::toggleMaximised);
    // Turning to a ribbon page with web links ("Dodatki", "Wyceny i Kosztorysy") starts the web engine.
    new WebPrestart({AdvToolBarPager1->page(4), AdvToolBarPager1->page(6), AdvToolBarPager1->page(7)},
                    [this] { webPage().prepare(); }, this);
    // No OS service brings a connection up here; the commands that need the
    // network report their own failures.
}

Tgl::~Tgl() = default;

void Tgl::buildRibbon()
{
    for (const PageDef &pd : ribbonDefinition()) {
        RibbonPage *page = AdvToolBarPager1->addPage(QString::fromLatin1(pd.name), QString::fromUtf8(pd.tab));
        if (pd.innerPanel)
            page->setInnerPanel(QString::fromLatin1(pd.innerPanel));
        for (const ToolbarDef &td : pd.toolbars) {
            RibbonToolbar *tb = page->addToolbar(QString::fromLatin1(td.name), QString::fromUtf8(td.caption));
            for (const ButtonDef &bd : td.buttons) {
                QToolButton *b = tb->addButton(QString::fromLatin1(bd.name), QString::fromUtf8(bd.caption),
                                               ribbonicons::icon(bd.glyph, QString::fromLatin1(bd.label)));
                if (*bd.label) {
                    // The family is only in the picture: say it to assistive tools too.
                    b->setToolTip(QString::fromLatin1(bd.label));
                    b->setAccessibleName(QStringLiteral("Deklaracje ") + QString::fromLatin1(bd.label));
                }
                connect(b, &QToolButton::clicked, this, bd.handler);
            }
        }
    }
    // Ribbon page 0 is hidden in every edition.
    AdvToolBarPager1->setTabVisible(0, false);
    AdvToolBarPager1->setActivePage(1);
    AdvToolBarPager1->setCaption(QString::fromUtf8(editions::designedCaption));
}

void Tgl::attach(Tfdb &fdb, Dialogs &dialogs)
{
    m_fdb = &fdb;
    m_dialogs = &dialogs;
    // The stack shows content page 0 from the start, whatever the show handler
    // later manages to do, so that page is always built.
    catalogPage();
    Button3 = new QPushButton(QStringLiteral("Button3"), PageControl1->widget(0));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->hide();
    connect(Button3, &QPushButton::clicked, this, &Tgl::Button1Click);
}

void Tgl::placeInSheet(int index, QWidget *page)
{
    PageControl1->widget(index)->layout()->addWidget(page);
}

CatalogPage &Tgl::catalogPage()
{
    if (!m_catalogPage)
        placeInSheet(0, m_catalogPage = new CatalogPage(*m_fdb, *WebCopy1, m_desktop, m_appDir,
                                                        QString::fromUtf8(buildsettings::documentServer),
                                                        [this] { return caption(); }));
    return *m_catalogPage;
}

EmployeesPage &Tgl::employeesPage()
{
    if (!m_employeesPage)
        placeInSheet(1, m_employeesPage = new EmployeesPage(*m_fdb, m_dialogs->dprac(), m_dialogs->spozn(),
                                                            m_dialogs->l44(), m_dialogs->urlopy1()));
    return *m_employeesPage;
}

ContractorsPage &Tgl::contractorsPage()
{
    if (!m_contractorsPage)
        placeInSheet(2, m_contractorsPage = new ContractorsPage(*m_fdb, m_dialogs->dkontr()));
    return *m_contractorsPage;
}

PersonnelPage &Tgl::personnelPage()
{
    if (!m_personnelPage)
        placeInSheet(3, m_personnelPage = new PersonnelPage(*m_fdb, m_dialogs->akta()));
    return *m_personnelPage;
}

DeclarationsPage &Tgl::declarationsPage()
{
    if (!m_declarationsPage) {
        placeInSheet(4, m_declarationsPage = new DeclarationsPage(*m_fdb, *WebCopy1, m_desktop, m_appDir,
                                                                  QString::fromUtf8(buildsettings::documentServer)));
        // Built after the show handler set the text sizes: it gets them too.
        if (m_textSizesSet)
            m_declarationsPage->setTextSize(10);
    }
    return *m_declarationsPage;
}

WebPage &Tgl::webPage()
{
    if (!m_webPage)
        // Downloads the web page starts go where the other downloads go, under "Internet".
        placeInSheet(5, m_webPage = new WebPage(m_desktop, [this](std::unique_ptr<PageDownload> download) {
            WebCopy1->downloadFromPage(std::move(download),
                                       documentopener::webDownloadsRoot(m_appDir) + QLatin1Char('/'),
                                       documentopener::documentsRoot(m_appDir));
        }));
    return *m_webPage;
}

DownloadsPage &Tgl::downloadsPage()
{
    if (!m_downloadsPage)
    {
        placeInSheet(6, m_downloadsPage = new DownloadsPage(m_desktop, m_appDir));
        m_downloadsPage->addContentSearch(*contentIndex);
        contentIndex->start();
    }
    return *m_downloadsPage;
}

VehiclesPage &Tgl::vehiclesPage()
{
    if (!m_vehiclesPage)
        placeInSheet(7, m_vehiclesPage = new VehiclesPage(*m_fdb, m_dialogs->dauta()));
    return *m_vehiclesPage;
}

void Tgl::buildContentPage(int index)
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

void Tgl::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tgl::applyRibbonProfile(const EditionProfile &profile)
{
    if (!profile.profiled)
        return;
    AdvToolBarPager1->setCaption(profile.caption);
    AdvToolBarPager1->setPageCaption(1, QString::fromUtf8(editions::profiledDocumentsTab));
    for (int page = 1; page <= 8; ++page)
        AdvToolBarPager1->setTabVisible(page, profile.visibleTabs.contains(page));
    AdvToolBarPager1->setActivePage(profile.activeRibbonPage);
}

void Tgl::FormShow()
{
    soft = m_edition;
    const EditionProfile profile = editions::profile(soft);
    applyRibbonProfile(profile);

    replaceDeclarationsIfWaiting();

    // A file that cannot be opened costs only its own datasets: each step
    // reports its failure, naming the file, and start-up goes on.
    errorbox::guard(this, [&] { m_fdb->openMain(m_appDir, profile.mainDatabase); });
    AdvToolBarPager1->findChild<QToolButton *>(QStringLiteral("AdvGlowButton29"))->setText(profile.portalButtonCaption);
    errorbox::guard(this, [this] { m_fdb->openCounter(m_appDir); });
    errorbox::guard(this, [this] { m_fdb->openDeclarations(m_appDir); });
    errorbox::guard(this, [this] { m_fdb->openVehicles(m_appDir); });
    announceReadOnlyFiles();
    errorbox::guard(this, [this] { m_fdb->openDatasets(); });
    errorbox::guard(this, [this] { idcounter::seed(*m_fdb); });

    catalogPage().setTextSize(10);
    // A declarations page that is not built yet gets the size when it is.
    if (m_declarationsPage)
        m_declarationsPage->setTextSize(10);
    m_textSizesSet = true;

    PageControl1->tabBar()->hide();
    showContentPage(0);
    if (profile.startPage != 0)
        showContentPage(profile.startPage);

    // The tree file alone is looked up in the current directory.
    if (QFileInfo::exists(profile.treeFile))
        catalogPage().loadCategoryTree(profile.treeFile);

    // The index of the downloaded files' text is brought up to date on its own
    // thread once the window is up and painted.
    QTimer::singleShot(indexStartDelayMs, contentIndex, &ContentIndex::start);

    // Expiring policies, in the editions that show the fleet, once this window is up.
    if (AdvToolBarPager1->isTabVisible(3))
        QTimer::singleShot(0, this, [this] {
            errorbox::guard(this, [this] {
                ExpiryWindow::showIfDue(*m_fdb, [this](qint64 id) { openVehiclePolicies(id); }, this);
            });
        });
}

// A replacement that cannot be installed is reported and start-up goes on
// with the declarations database it has.
void Tgl::replaceDeclarationsIfWaiting()
{
    try {
        dbreplace::replaceIfWaiting(appdir::join(m_appDir, QStringLiteral("deklaracje.db")));
    } catch (const DataError &e) {
        showError(e.message());
    }
}

void Tgl::announceReadOnlyFiles()
{
    const QStringList files = m_fdb->readOnlyFiles();
    if (files.isEmpty())
        return;
    QMessageBox::warning(this, QStringLiteral("Uwaga"),
                         QStringLiteral("Te pliki baz danych są dostępne tylko do odczytu, więc zmian w nich "
                                        "nie można zapisać:\n\n%1").arg(files.join(QLatin1Char('\n'))));
}

void Tgl::dodajid()
{
    idcounter::advance(m_fdb->adid);
}

// The expiry reminders' "Pokaż": the vehicles page need not have been shown yet.
void Tgl::openVehiclePolicies(qint64 vehicleId)
{
    vehiclesPage().editVehiclePolicies(vehicleId);
}

void Tgl::showContentPage(int index)
{
    buildContentPage(index);
    PageControl1->setCurrentIndex(index);
}

int Tgl::contentPage() const
{
    return PageControl1->currentIndex();
}

QString Tgl::caption() const
{
    return AdvToolBarPager1->caption();
}

// ---- navigation -------------------------------------------------------------

void Tgl::AdvToolBarButton2Click() { showContentPage(1); }
void Tgl::AdvToolBarButton3Click() { showContentPage(2); }
void Tgl::AdvToolBarButton1Click() { showContentPage(3); }
void Tgl::AdvToolBarButton11Click() { showContentPage(0); }
void Tgl::AdvToolBarButton4Click() { showContentPage(7); }

// ---- documents --------------------------------------------------------------

void Tgl::AdvToolBarButton12Click()
{
    bool found = true;
    errorbox::guard(this, [&] { found = documentsearch::runSearch(m_dialogs->szukdok(), m_fdb->addok); });
    showContentPage(0);
    if (!found)
        documentsearch::reportNothingFound(this);
}

void Tgl::AdvToolBarButton14Click()
{
    if (downloadsPage().showDownloadFolder())
        showContentPage(6);
}

void Tgl::showDeclarationFamily(const QString &label)
{
    showContentPage(4);
    errorbox::guard(this, [&] { declarationsPage().showFamily(label); });
}

void Tgl::AdvToolBarButton10Click() { showDeclarationFamily(QStringLiteral("CIT")); }
void Tgl::AdvToolBarButton9Click() { showDeclarationFamily(QStringLiteral("PIT")); }
void Tgl::AdvToolBarButton8Click() { showDeclarationFamily(QStringLiteral("UPL")); }
void Tgl::AdvToolBarButton7Click() { showDeclarationFamily(QStringLiteral("UPO")); }
void Tgl::AdvToolBarButton6Click() { showDeclarationFamily(QStringLiteral("VAT")); }
void Tgl::AdvToolBarButton5Click() { showDeclarationFamily(QStringLiteral("INNE")); }

void Tgl::AdvToolBarButton13Click()
{
    m_dialogs->instr().showOnFirstTopic();
}

// ---- web links and tools ----------------------------------------------------

void Tgl::openWebLink(weblinks::Link link)
{
    webPage().navigate(weblinks::address(link));
    showContentPage(5);
}

void Tgl::AdvGlowButton26Click() { openWebLink(weblinks::Link::Translator); }
void Tgl::AdvGlowButton27Click() { openWebLink(weblinks::Link::Maps); }
void Tgl::AdvGlowButton28Click() { openWebLink(weblinks::Link::LegalActs); }
void Tgl::AdvGlowButton38Click() { openWebLink(weblinks::Link::LegalActs); }
void Tgl::AdvGlowButton29Click() { openWebLink(weblinks::Link::ConstructionPortal); }
void Tgl::AdvGlowButton50Click() { openWebLink(weblinks::Link::CpvCodes); }
void Tgl::AdvGlowButton52Click() { openWebLink(weblinks::Link::EuProcurement); }
void Tgl::AdvGlowButton53Click() { openWebLink(weblinks::Link::EAuctions); }
void Tgl::AdvGlowButton54Click() { openWebLink(weblinks::Link::EBidding); }
void Tgl::AdvGlowButton56Click() { openWebLink(weblinks::Link::ProcurementBulletin); }

void Tgl::AdvGlowButton36Click() { tools::start(m_desktop, m_appDir, tools::Tool::Scheduler, this); }
void Tgl::AdvGlowButton39Click() { tools::start(m_desktop, m_appDir, tools::Tool::CostEstimating, this); }
void Tgl::AdvGlowButton48Click() { tools::start(m_desktop, m_appDir, tools::Tool::Calculations, this); }
void Tgl::AdvGlowButton37Click() { tools::startTextEditor(m_desktop, this); }

// ---- update -----------------------------------------------------------------

void Tgl::AdvGlowButton45Click()
{
    Button1->click();
}

UpdateCheck &Tgl::updateCheck()
{
    // The update kit and its wizard are built on the first check.
    if (!m_update)
        m_update = new UpdateCheck(m_desktop, m_appDir, QString::fromUtf8(buildsettings::updateServer), this, this);
    return *m_update;
}

void Tgl::Button1Click()
{
    updateCheck().run(soft);
    close();
    qApp->quit();
}

// ---- caption bar -------------------------------------------------------------

void Tgl::toggleMaximised()
{
    const QRect available = screen()->availableGeometry();
    if (isMaximized()) {
        showNormal();
        setGeometry(windowgeometry::restored(available, minimumSizeHint().expandedTo(minimumSize())));
    } else {
        // Without a window manager a frameless window ignores the maximised
        // state, so it is also given the whole screen explicitly.
        setGeometry(available);
        showMaximized();
    }
}

void Tgl::AdvToolBarPager1CloseButtonClick()
{
    m_fdb->adConnection2.close();
    close();
    qApp->quit();
}
