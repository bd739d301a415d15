#include "app/formshow.h"

#include "app/application.h"
#include "app/contentpages.h"
#include "app/editions.h"
#include "app/ribbon.h"
#include "app/tgl.h"
#include "data/dataerror.h"
#include "data/dbreplace.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "dataviews/errorbox.h"
#include "documents/catalogpage.h"
#include "documents/contentindex/contentindex.h"
#include "platform/appdir.h"
#include "registers/expirywindow.h"
#include "registers/vehiclespage.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace formshow {

namespace {

// Start-up work comes first: the index waits this long after the show handler.
constexpr int indexStartDelayMs = 1500;

void applyRibbonProfile(Ribbon &ribbon, const EditionProfile &profile)
{
    if (!profile.profiled)
        return;
    ribbon.setCaption(profile.caption);
    ribbon.setPageCaption(1, QString::fromUtf8(editions::profiledDocumentsTab));
    for (int page = 1; page <= 8; ++page)
        ribbon.setTabVisible(page, profile.visibleTabs.contains(page));
    ribbon.setActivePage(profile.activeRibbonPage);
}

// A replacement that cannot be installed is reported and start-up goes on
// with the declarations database it has.
void replaceDeclarationsIfWaiting(const QString &appDir)
{
    try {
        dbreplace::replaceIfWaiting(appdir::join(appDir, QStringLiteral("deklaracje.db")));
    } catch (const DataError &e) {
        showError(e.message());
    }
}

void announceReadOnlyFiles(Tfdb &fdb, QWidget *parent)
{
    const QStringList files = fdb.readOnlyFiles();
    if (files.isEmpty())
        return;
    QMessageBox::warning(parent, QStringLiteral("Uwaga"),
                         QStringLiteral("Te pliki baz danych są dostępne tylko do odczytu, więc zmian w nich "
                                        "nie można zapisać:\n\n%1").arg(files.join(QLatin1Char('\n'))));
}

void openDatabases(Tgl &gl, Tfdb &fdb, const QString &appDir, const EditionProfile &profile)
{
    errorbox::guard(&gl, [&] { fdb.openMain(appDir, profile.mainDatabase); });
    gl.AdvToolBarPager1->findChild<QToolButton *>(QStringLiteral("AdvGlowButton29"))->setText(profile.portalButtonCaption);
    errorbox::guard(&gl, [&] { fdb.openCounter(appDir); });
    errorbox::guard(&gl, [&] { fdb.openDeclarations(appDir); });
    errorbox::guard(&gl, [&] { fdb.openVehicles(appDir); });
    announceReadOnlyFiles(fdb, &gl);
    errorbox::guard(&gl, [&] { fdb.openDatasets(); });
    errorbox::guard(&gl, [&] { idcounter::seed(fdb); });
}

void showStartPages(Tgl &gl, const EditionProfile &profile)
{
    gl.contentPages().setTextSize(10);
    gl.PageControl1->tabBar()->hide();
    gl.showContentPage(0);
    if (profile.startPage != 0)
        gl.showContentPage(profile.startPage);
    // The tree file alone is looked up in the current directory.
    if (QFileInfo::exists(profile.treeFile))
        gl.catalogPage().loadCategoryTree(profile.treeFile);
}

void startWhenUp(Tgl &gl, Tfdb &fdb)
{
    // The index of the downloaded files' text is brought up to date on its own
    // thread once the window is up and painted.
    QTimer::singleShot(indexStartDelayMs, gl.contentIndex, &ContentIndex::start);

    // Expiring policies, in the editions that show the fleet, once this window is up.
    if (gl.AdvToolBarPager1->isTabVisible(3))
        QTimer::singleShot(0, &gl, [&gl, &fdb] {
            errorbox::guard(&gl, [&] {
                // "Pokaż": the vehicles page need not have been shown yet.
                ExpiryWindow::showIfDue(fdb, [&gl](qint64 id) { gl.vehiclesPage().editVehiclePolicies(id); }, &gl);
            });
        });
}

} // namespace

void run(Tgl &gl, Tfdb &fdb, const QString &appDir)
{
    const EditionProfile profile = editions::profile(gl.soft);
    applyRibbonProfile(*gl.AdvToolBarPager1, profile);
    replaceDeclarationsIfWaiting(appDir);
    openDatabases(gl, fdb, appDir, profile);
    showStartPages(gl, profile);
    startWhenUp(gl, fdb);
}

}
