/*
 * Shows the declarations in a grid, narrows them to one family by the start of their path, and
 * opens a document on double click. The grid is bound to Datadekl, while the filter and the
 * opening work on addekl, so the row to open comes from that dataset and not from the grid.
 */
#include "documents/declarationspage.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "documents/documentopener.h"
#include "documents/filetypeicons.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

QFont tahoma(int points)
{
    QFont f(QStringLiteral("Tahoma"));
    // Where Tahoma is not installed, Qt picks another sans-serif font.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(points);
    return f;
}

}

DeclarationsPage::DeclarationsPage(Tfdb &fdb, WebCopy &webCopy, Desktop &desktop, const QString &appDir,
                                   const QString &documentServer, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_webCopy(webCopy), m_desktop(desktop), m_appDir(appDir),
      m_documentServer(documentServer)
{
    // Empty titles: each column is titled with its name as the database declares it.
    DBGrid4 = new DBGrid(&m_fdb.Datadekl, {{QStringLiteral("nazwa"), {}}, {QStringLiteral("patch"), {}}}, this);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->setAccessibleName(QStringLiteral("e-Deklaracje"));
    DBGrid4->datasetModel()->setColumnIcon(QStringLiteral("nazwa"), filetypeicons::forFile);

    // The grid's background is the grey that scroll bars are drawn in.
    QPalette pal = DBGrid4->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    DBGrid4->setPalette(pal);
    setTextSize(10);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid4);

    connect(DBGrid4, &DBGrid::gridDoubleClicked, this, &DeclarationsPage::DBGrid4DblClick);
}

void DeclarationsPage::showFamily(const QString &label)
{
    Dataset &addekl = m_fdb.addekl;
    QString quoted = label;
    // Doubled, a quote in the label stays inside the SQL literal instead of ending it.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    addekl.setFiltered(false);
    // "CIT" gives upper(patch) like 'CIT%'. Only the column is upper-cased, so the label must come
    // in capitals; an empty one leaves just '%', which matches every path that is not null.
    addekl.setFilterText(QStringLiteral("upper(patch) like '") + quoted + QStringLiteral("%'"));
    addekl.setFiltered(true);
}

void DeclarationsPage::setTextSize(int points)
{
    DBGrid4->setFont(tahoma(points));
    // The header stays at 10 points whatever size the rows take.
    DBGrid4->horizontalHeader()->setFont(tahoma(10));
}

void DeclarationsPage::DBGrid4DblClick()
{
    errorbox::guard(this, [&] {
        documentopener::openCurrentRow(m_desktop, m_webCopy, documentopener::declarationsRoot(m_appDir),
                                       m_documentServer, documentopener::declarationsBasePath(),
                                       m_fdb.addekl, this);
    });
}
