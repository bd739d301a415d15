/*
 * Builds the tabbed dialog for one personnel file and runs its commands. The fields are bound to
 * the current record of adakta, while the employment grid works on adzatr, a second dataset tied
 * to the file by its id and written separately. Each command therefore settles the employment row
 * being edited before it goes on. "Ok" then stores the file, and "Anuluj" drops its changes and,
 * if the file was never stored, also removes the employment rows already written under its id.
 */
#include "registers/takta.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/detailrows.h"
#include "registers/fieldgrid.h"
#include "registers/storing.h"
#include "registers/tzatrud.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

DBEdit *boundEdit(DataSource *src, const char *field)
{
    return boundControl<DBEdit>(src, field);
}

} // namespace

// Both references are kept for the dialog's whole life, so the database object and the row dialog
// must outlive it.
Takta::Takta(Tfdb &fdb, Tzatrud &zatrud, QWidget *parent)
    : RecordDialog(parent, Placement::ScreenCentre), m_fdb(fdb), m_zatrud(zatrud)
{
    setObjectName(QStringLiteral("akta"));
    setWindowTitle(QStringLiteral("Akta osobowe"));

    // Made without a parent; the layout set up by layOutOver() below takes it into the dialog,
    // which then owns it.
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(basicTab(), QStringLiteral("Dane podstawowe"));
    m_pages->addTab(employmentTab(), QStringLiteral("Zatrudnienie"));
    m_pages->addTab(educationTab(), QStringLiteral("Edukacja"));
    m_pages->addTab(militaryTab(), QStringLiteral("Wojsko"));
    m_pages->addTab(otherTab(), QStringLiteral("Inne"));

    layOutOver(m_pages, "AdvGlowButton2", &Takta::AdvGlowButton2Click, "AdvGlowButton1", &Takta::AdvGlowButton1Click);
    resize(860, 420);
}

QWidget *Takta::basicTab()
{
    DataSource *src = &m_fdb.Datakta;
    auto *born = boundControl<DBDateEdit>(src, "DATAURODZ");

    auto *grid = new FieldGrid(3);
    grid->addFields({{QStringLiteral("Nazwisko, imię (imiona)"), boundEdit(src, "NAZWISKOIMIE")}});
    grid->addFields({{QStringLiteral("Nazwisko rodowe"), boundEdit(src, "NAZWISKOROD")},
                     {QStringLiteral("Imiona rodziców"), boundEdit(src, "IMIONARODZ")},
                     {QStringLiteral("Nazwisko rodowe matki"), boundEdit(src, "NAZWISKORODMATKI")}});
    grid->addFields({{QStringLiteral("Data urodzenia"), born},
                     {QStringLiteral("Miejsce urodzenia"), boundEdit(src, "MIEJSCEURODZ")},
                     {QStringLiteral("Obywatelstwo"), boundEdit(src, "OBYWATELSTWO")}});
    grid->addFields({{QStringLiteral("NIP"), boundEdit(src, "NIP")},
                     {QStringLiteral("PESEL"), boundEdit(src, "PESEL")},
                     {QStringLiteral("Miejsce zameldowania"), boundEdit(src, "MIEJSCEZAMELD")}});
    grid->addFields({{QStringLiteral("Telefon"), boundEdit(src, "TELEFON")},
                     {QStringLiteral("Fax"), boundEdit(src, "FAX")},
                     {QStringLiteral("Email"), boundEdit(src, "EMAIL")}});
    grid->addFields({{QStringLiteral("Seria dowodu osobistego"), boundEdit(src, "SERIADOW")},
                     {QStringLiteral("Nr dowodu osobistego"), boundEdit(src, "NRDOW")}});
    return tabPage("TabSheet1", grid, true);
}

QWidget *Takta::employmentTab()
{
    QHBoxLayout *bar = commandbuttons::row(
        {commandbuttons::make(QStringLiteral("Dodaj "), QStringLiteral("AdvGlowButton15"), this,
                              &Takta::AdvGlowButton15Click),
         commandbuttons::make(QStringLiteral("Edytuj"), QStringLiteral("AdvGlowButton17"), this,
                              &Takta::AdvGlowButton17Click),
         commandbuttons::make(QStringLiteral("Usuń "), QStringLiteral("AdvGlowButton16"), this,
                              &Takta::AdvGlowButton16Click)});

    m_employment = new DBGrid(&m_fdb.Datazatr,
                              {{QStringLiteral("PRACODAWCA"), {}},
                               {QStringLiteral("STANOWISKO"), {}},
                               {QStringLiteral("OD"), {}},
                               {QStringLiteral("DOZAT"), QStringLiteral("DO")}});
    m_employment->setObjectName(QStringLiteral("DBGrid1"));
    // Typing straight into cells means a row can be left half edited while a button is pressed,
    // which is why "Ok", "Anuluj" and the row commands all call finishOrReport() first.
    m_employment->setCellEditing(true);

    auto *content = new QVBoxLayout;
    content->addLayout(bar);
    content->addWidget(m_employment);
    return tabPage("TabSheet2", content, false);
}

QWidget *Takta::educationTab()
{
    DataSource *src = &m_fdb.Datakta;
    auto *grid = new FieldGrid(2);
    grid->addFields({{QStringLiteral("Wykształcenie"), boundEdit(src, "WYKSZTAUCENIE")}});
    grid->addFields({{QStringLiteral("Nazwa szkoły i rok jej ukończenia"), boundEdit(src, "NAZWASZKOLY")}});
    grid->addFields({{QStringLiteral("Zawód"), boundEdit(src, "ZAWOD")},
                     {QStringLiteral("Specjalność"), boundEdit(src, "SPECJALNOSC")}});
    grid->addFields({{QStringLiteral("Stopień"), boundEdit(src, "STOPIEN")},
                     {QStringLiteral("Tytuł zawodowy - naukowy"), boundEdit(src, "TYTUL")}});

    // Created once and never reset, so it reopens on the sub-tab last shown.
    auto *inner = new QTabWidget;
    inner->setObjectName(QStringLiteral("PageControl2"));
    inner->addTab(tabPage("TabSheet6", grid, true), QStringLiteral("Wykształcenie"));
    inner->addTab(tabPage("TabSheet7", boundControl<DBMemo>(src, "WYKSZTUZUP")),
                  QStringLiteral("Wykształcenie uzupełniające"));
    inner->addTab(tabPage("TabSheet8", boundControl<DBMemo>(src, "KURSY")), QStringLiteral("Kursy"));
    inner->addTab(tabPage("TabSheet9", boundControl<DBMemo>(src, "STUDIAPOD")),
                  QStringLiteral("Studia podyplomowe"));

    auto *content = new QVBoxLayout;
    content->addWidget(inner);
    return tabPage("TabSheet3", content, false);
}

QWidget *Takta::militaryTab()
{
    DataSource *src = &m_fdb.Datakta;
    auto *grid = new FieldGrid(2);
    grid->addFields({{QStringLiteral("Stosunek do powszechnego obowiązku obrony"), boundEdit(src, "STOSUNEKDOWOJSKA")},
                     {QStringLiteral("Stopień wojskowy"), boundEdit(src, "STOPIENWOJ")}});
    grid->addFields({{QStringLiteral("Numer specjalności wojskowej"), boundEdit(src, "NUMSPECWOJ")},
                     {QStringLiteral("Przynależność ewidencyjna do WKU"), boundEdit(src, "WKU")}});
    grid->addFields({{QStringLiteral("Numer książeczki wojskowej"), boundEdit(src, "NRKSWOJ")},
                     {QStringLiteral("Przydział mobilizacyjny do sił zbrojnych RP"), boundEdit(src, "PRZYDZIALMOB")}});
    return tabPage("TabSheet4", grid, true);
}

QWidget *Takta::otherTab()
{
    auto *grid = new FieldGrid(1);
    grid->addFields({{QStringLiteral("Osoba, którą należy zawiadomić w razie wypadku"),
                      boundEdit(&m_fdb.Datakta, "OSOBADOWYP")}});
    return tabPage("TabSheet5", grid, true);
}

void Takta::showOnFirstTab()
{
    // Only the outer tabs are reset; the inner ones under "Edukacja" stay where the user left
    // them.
    m_pages->setCurrentIndex(0);
    exec();
}

void Takta::AdvGlowButton2Click()
{
    errorbox::guard(this, [this] {
        // Employment rows go first, and a refusal there stops the file from being tried at all.
        // Either failure keeps the dialog open after its error box. If the rows are written but
        // the file is then refused, the rows stay stored, and a later "Anuluj" has to clear them
        // when the file is new.
        if (!storing::finishOrReport(m_fdb.adzatr, this) || !storing::storeNumbered(m_fdb.adakta, m_fdb.adid, this))
            return;
        // Reached only when both stores have succeeded, so the filter is applied with the file's
        // record already written.
        detailrows::applyEmploymentFilter(m_fdb.adakta, m_fdb.adzatr);
        closeDialog();
    });
}

void Takta::AdvGlowButton1Click()
{
    discardAndClose([this] {
        // Even on "Anuluj" a half-edited employment row is written, since these rows do not depend
        // on the fate of the file. One that is refused has been reported by now and is dropped, so
        // that it does not stay pending after the dialog closes.
        if (!storing::finishOrReport(m_fdb.adzatr, this))
            storing::discard(m_fdb.adzatr);
        // The id has to be read before discard(), which cancels the insert and with it the new
        // record's fields. For a new file numbered 57 with two stored employment rows, the table
        // does not hold 57 after the discard, so both rows are removed. For an existing file 12
        // the table still holds it, and its rows stay. Without a current row the id is 0 and the
        // clean-up is skipped.
        const qint64 id = m_fdb.adakta.hasCurrentRow() ? m_fdb.adakta.fieldValue(QStringLiteral("id")).toLongLong() : 0;
        storing::discard(m_fdb.adakta);
        // Rows added to an abandoned new file (one the file does not hold, also
        // after a refused "Ok") are removed with it; rows the file refuses to
        // give up keep their id from being handed out again.
        if (id > 0 && !detailrows::masterHolds(m_fdb.adakta, id)
            && detailrows::removeRowsOf(m_fdb.adzatr, QStringLiteral("id"), id) > 0)
            storing::reportLeftBehind(m_fdb.adzatr, this);
    });
}

void Takta::AdvGlowButton15Click()
{
    // Passes false because adding must also work while the file has no employment rows.
    onEmploymentRows(false, [this] {
        m_fdb.adzatr.insert();
        // The row takes the file's id even when the file itself is still an unsaved insert. It can
        // thus reach the table before its file does, which is the case "Anuluj" cleans up after.
        m_fdb.adzatr.setFieldValue(QStringLiteral("id"), m_fdb.adakta.fieldValue(QStringLiteral("id")));
        m_zatrud.exec();
    });
}

void Takta::AdvGlowButton17Click()
{
    onEmploymentRows(true, [this] {
        // Puts the current row into edit state before the row dialog opens; onEmploymentRows() has
        // already made sure that there is one.
        m_fdb.adzatr.edit();
        m_zatrud.exec();
    });
}

void Takta::AdvGlowButton16Click()
{
    // The deletion is written at once, so "Anuluj" on the file does not bring the row back.
    onEmploymentRows(true, [this] { storing::deleteOrReport(m_fdb.adzatr, this); });
}

void Takta::onEmploymentRows(bool needsRow, const std::function<void()> &command)
{
    // A row left mid-edit in the grid is written first, as leaving it would.
    errorbox::guard(this, [&] {
        // If the row is refused, the command is not run: the user stays with the row as typed and
        // the error already shown.
        if (!storing::finishOrReport(m_fdb.adzatr, this))
            return;
        // Counted after the pending row is written, so that a first row just typed into the grid
        // is included. An empty list ends the command silently.
        if (needsRow && m_fdb.adzatr.recordCount() < 1)
            return;
        command();
    });
}
