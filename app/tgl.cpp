/*
 * Builds the main window and carries out the commands of its ribbon buttons. Set-up has two
 * phases: the constructor makes the controls and wires their signals, then attach() supplies the
 * data module and dialogs and creates the content pages from them. The handlers reach these
 * through accessors that assert attach() has run, so it must come before the first show, which
 * runs FormShow(). Navigation commands turn the PageControl1 stack to a fixed index, and other
 * commands first have a page, dialog or tool do the work. The update and close commands end the
 * application.
 */
#include "app/tgl.h"

#include "app/dialogs.h"
#include "app/formshow.h"
#include "app/ribbon.h"
#include "app/ribbontable.h"
#include "app/theme.h"
#include "app/windowframe.h"
#include "buildsettings.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "dataviews/errorbox.h"
#include "documents/contentindex/contentindex.h"
#include "documents/declarationspage.h"
#include "documents/documentsearch.h"
#include "documents/downloadspage.h"
#include "documents/tinstr.h"
#include "documents/webcopy.h"
#include "extras/tools.h"
#include "extras/updatecheck.h"
#include "extras/webpage.h"
#include "extras/webprestart.h"
#include "platform/appdir.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The window only keeps a reference to the desktop, which must therefore outlive it. The frameless
// flag leaves moving, resizing and maximising to the ribbon's caption bar and WindowFrame, joined
// further down.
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
    // Must run before the ribbon's pages are asked for by index below. The handlers are only bound
    // here, not called, so the data module may still be unset.
    ribbontable::build(*AdvToolBarPager1, *this);
    // Set once the ribbon is complete: one polishing pass instead of one per button.
    AdvToolBarPager1->setLook(theme::ribbonLook());

    auto *panel1 = new QWidget(central);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pv = new QVBoxLayout(panel1);
    pv->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    // Hidden from the start, adding the sheets does not lay the tab row out
    // again for each one.
    PageControl1->tabBar()->hide();
    // Its tab row is hidden, so it is no Tab stop: it would hand the focus to
    // that hidden row, where Tab stops going round the window.
    PageControl1->setFocusPolicy(Qt::NoFocus);
    // The sheets have to exist before Button3 is made, because widget(0) is its parent; with no
    // sheet that would be null and the button a window of its own.
    ContentPages::addSheets(*PageControl1);
    pv->addWidget(PageControl1);
    // Stretch 1 gives the content panel the spare height; the ribbon above it has stretch 0.
    v->addWidget(panel1, 1);

    Button1 = new QPushButton(QStringLiteral("Button1"), central);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &Tgl::Button1Click);
    Button3 = new QPushButton(QStringLiteral("Button3"), PageControl1->widget(0));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->hide();
    // Bound to Button1Click on purpose: both hidden buttons run the one update command.
    connect(Button3, &QPushButton::clicked, this, &Tgl::Button1Click);
    setCentralWidget(central);

    WebCopy1 = new WebCopy(m_desktop, this);
    WebCopy1->setObjectName(QStringLiteral("WebCopy1"));
    WebCopy1->endWithWindow(this); // closing the main window ends running transfers too
    contentIndex = new ContentIndex(ContentIndex::defaultIndexPath(m_appDir),
                                    appdir::join(m_appDir, QStringLiteral("\\Pobrane")), this);
    connect(WebCopy1, &WebCopy::fileSaved, contentIndex, &ContentIndex::fileArrived);

    connect(AdvToolBarPager1, &Ribbon::closeClicked, this, &Tgl::AdvToolBarPager1CloseButtonClick);
    connect(AdvToolBarPager1, &Ribbon::minimiseClicked, this, &QWidget::showMinimized);
    // Created before the connections below, which have it as receiver. As a child of the window it
    // is deleted with it.
    m_frame = new WindowFrame(*this);
    // The maximise button and a double-click on the caption: maximised <-> the restored place.
    connect(AdvToolBarPager1, &Ribbon::maximiseClicked, m_frame, &WindowFrame::toggleMaximised);
    connect(AdvToolBarPager1, &Ribbon::captionDragged, m_frame, &WindowFrame::startMove);
    // Turning to a ribbon page with web links ("Dodatki", "Wyceny i Kosztorysy") starts the web engine.
    new WebPrestart({AdvToolBarPager1->page(4), AdvToolBarPager1->page(6), AdvToolBarPager1->page(7)},
                    [this] { webPage().prepare(); }, this);
    // No OS service brings a connection up here; the commands that need the
    // network report their own failures.
}

// Members are destroyed before the base class deletes the child widgets, so m_pages goes while
// PageControl1 still exists.
Tgl::~Tgl() = default;

void Tgl::attach(Tfdb &fdb, Dialogs &dialogs)
{
    // Both objects are stored as plain pointers, so the window does not own them and they must
    // stay alive as long as it uses them. The last step, catalogPage(), goes through m_pages and
    // so has to follow its creation. The caption is passed as a function, read from the ribbon at
    // each call rather than fixed now.
    m_fdb = &fdb;
    m_dialogs = &dialogs;
    m_pages = std::make_unique<ContentPages>(
        *PageControl1, ContentPages::Parts{fdb, dialogs, *WebCopy1, *contentIndex, m_desktop, m_appDir,
                                           QString::fromUtf8(buildsettings::documentServer),
                                           [this] { return caption(); }});
    // The stack shows content page 0 from the start, whatever the show handler
    // later manages to do, so that page is always built.
    catalogPage();
}

Tfdb &Tgl::fdb() const
{
    Q_ASSERT(m_fdb);
    return *m_fdb;
}

Dialogs &Tgl::dialogs() const
{
    Q_ASSERT(m_dialogs);
    return *m_dialogs;
}

ContentPages &Tgl::contentPages() const
{
    Q_ASSERT(m_pages);
    return *m_pages;
}

void Tgl::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again, for example after the window was hidden, but the show handler is to
    // run once. The flag is set before the call, so a show event arriving during FormShow() does
    // not start it a second time. A direct call of the FormShow() slot is not held back by it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tgl::FormShow()
{
    // Set before the run, which receives this window and can read the edition from it; the update
    // check uses it later. Until then soft is empty.
    soft = m_edition;
    formshow::run(*this, fdb(), m_appDir);
}

void Tgl::dodajid()
{
    idcounter::advance(fdb().adid);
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
// Button numbers do not follow page indexes: button 3 opens page 2, button 1 page 3 and button 11
// page 0.
void Tgl::AdvToolBarButton3Click() { showContentPage(2); }
void Tgl::AdvToolBarButton1Click() { showContentPage(3); }
void Tgl::AdvToolBarButton11Click() { showContentPage(0); }
void Tgl::AdvToolBarButton4Click() { showContentPage(7); }

// ---- documents --------------------------------------------------------------

void Tgl::AdvToolBarButton12Click()
{
    // Starts as true so that only a completed search can report no hits. If runSearch() throws,
    // the assignment never happens and the message about nothing found is not shown.
    bool found = true;
    errorbox::guard(this, [&] { found = documentsearch::runSearch(dialogs().szukdok(), fdb().addok); });
    showContentPage(0);
    if (!found)
        documentsearch::reportNothingFound(this);
}

void Tgl::AdvToolBarButton14Click()
{
    // The page is turned only when the folder could be shown; on false the user stays on the
    // current page.
    if (downloadsPage().showDownloadFolder())
        showContentPage(6);
}

void Tgl::showDeclarationFamily(const QString &label)
{
    // The page is turned outside the guard and first, so it is in view even when listing the
    // family fails.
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
    dialogs().instr().showOnFirstTopic();
}

// ---- web links and tools ----------------------------------------------------

void Tgl::openWebLink(weblinks::Link link)
{
    // webPage() builds the page if need be, so the navigation is already under way when the stack
    // turns to it.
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
    // click() emits clicked on a hidden button too, so this ends in Button1Click().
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
    // The check runs while the window is still open. close() then delivers the close event, on
    // which WindowFrame stores the window's restored place, and quit() ends the event loop even if
    // other windows remain.
    updateCheck().run(soft);
    close();
    qApp->quit();
}

// ---- caption bar -------------------------------------------------------------

void Tgl::AdvToolBarPager1CloseButtonClick()
{
    // The database connection is closed first, before the window and the event loop end.
    fdb().adConnection2.close();
    close();
    qApp->quit();
}
