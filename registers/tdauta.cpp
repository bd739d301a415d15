#include "registers/tdauta.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/detailrows.h"
#include "registers/fieldgrid.h"
#include "registers/policieswidget.h"
#include "registers/storing.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Both pointers refer to string literals in the page builders, so nothing is owned here. The
// caption is decoded as UTF-8 because it may hold Polish letters; the column is decoded as
// Latin-1.
struct Field
{
    const char *caption;
    const char *column;
};

// A framed group of captioned fields; "DATAREJ" is the one date among them.
QGroupBox *group(DataSource *src, const char *title, std::initializer_list<Field> fields)
{
    auto *box = new QGroupBox(QString::fromUtf8(title));
    auto *form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const Field &f : fields) {
        const QString column = QLatin1String(f.column);
        QWidget *editor = column == QLatin1String("DATAREJ")
                              ? static_cast<QWidget *>(boundControl<DBDateEdit>(src, f.column))
                              : static_cast<QWidget *>(boundControl<DBEdit>(src, f.column));
        form->addRow(QString::fromUtf8(f.caption), editor);
    }
    return box;
}

struct Group
{
    const char *title;
    std::initializer_list<Field> fields;
};

// Framed groups one above the other, the height below them left empty.
QVBoxLayout *groupColumn(DataSource *src, std::initializer_list<Group> groups)
{
    auto *column = new QVBoxLayout;
    for (const Group &g : groups)
        column->addWidget(group(src, g.title, g.fields));
    column->addStretch();
    return column;
}

// A page of two columns of groups; without a right column its right half stays empty.
QWidget *groupsPage(const char *name, QVBoxLayout *left, QVBoxLayout *right = nullptr)
{
    auto *w = new QWidget;
    w->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(w);
    layout->addLayout(left, 1);
    if (right)
        layout->addLayout(right, 1);
    else
        layout->addStretch(1);
    return w;
}

QWidget *generalPage(DataSource *src)
{
    return groupsPage("AdvOfficePage1",
                      groupColumn(src, {{"Identyfikacja",
                                         {{"Nr rejestracyjny", "NRREJ"}, {"Nr rej. wewn.", "NRREJWEW"},
                                          {"Marka", "MARKA"}, {"Typ", "TYP"}, {"Przeznaczenie", "PRZEZNACZENIE"}}},
                                        {"Dane szczegółowe",
                                         {{"Nr silnika", "NRSIL"}, {"Nr fabr. nadwozia", "NRNAD"},
                                          {"Nr inwentarzowy", "NRINW"}, {"Nr dow. rejestr.", "NRDOW"},
                                          {"Nr karty pojazdu", "NRKARTY"}, {"Rok produkcji", "ROKPR"},
                                          {"Data rejestracji", "DATAREJ"}, {"Kolor nadwozia", "KOLOR"}}}}));
}

QWidget *technicalPage(DataSource *src)
{
    return groupsPage("AdvOfficePage2",
                      groupColumn(src, {{"Masy",
                                         {{"Dop. masa całk.", "DOPMASA"}, {"Masa własna", "MASAWL"},
                                          {"Ładowność", "LADOWNOSC"}, {"Udźwig", "UDZWIG"}}},
                                        {"Inne",
                                         {{"Rodzaj opon przód", "RODZAJOPP"}, {"Rodzaj opon tył", "RODZOPT"},
                                          {"Pojemność silnika", "POJEMNOSC"}, {"Liczba pasażerów", "LICZPAS"}}}}),
                      groupColumn(src, {{"Paliwo", {{"Rodzaj paliwa", "RODZPAL"}, {"Spalanie", "SPALANIE"}}}}));
}

} // namespace

Tdauta::Tdauta(Tfdb &fdb, QWidget *parent) : RecordDialog(parent, Placement::ScreenCentre), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dauta"));
    setWindowTitle(QStringLiteral("Samochody"));

    m_policies = new PoliciesWidget(fdb);
    m_policies->setObjectName(QStringLiteral("AdvOfficePage4"));

    // Created once and never reset, so it reopens on the page last shown.
    auto *pager = m_pager = new QTabWidget;
    pager->setObjectName(QStringLiteral("AdvOfficePager1"));
    pager->addTab(generalPage(&fdb.Dataauta), QStringLiteral("Ogólne"));
    pager->addTab(technicalPage(&fdb.Dataauta), QStringLiteral("Dane techniczne"));
    pager->addTab(tabPage("AdvOfficePage3", boundControl<DBMemo>(&fdb.Dataauta, "UWAGI")), QStringLiteral("Uwagi"));
    pager->addTab(m_policies, QStringLiteral("Ubezpieczenia/Winiety"));

    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pager);
    layout->addWidget(bar);
    bar->setLayout(okCancelRow("AdvGlowButton25", &Tdauta::AdvGlowButton25Click, "AdvGlowButton26",
                               &Tdauta::AdvGlowButton26Click));
    resize(920, 540);
}

// The policies page gets its id before exec, because exec returns only once the dialog has closed.
// The caller has to make the wanted vehicle adauta's current row beforehand.
void Tdauta::showForCurrentVehicle()
{
    m_policies->showVehicle(m_fdb.adauta.fieldValue(QStringLiteral("id")).toLongLong());
    exec();
}

// Only the page changes here; the dialog is not shown. Call it before showForCurrentVehicle, which
// blocks while the dialog is open.
void Tdauta::showPoliciesPage()
{
    m_pager->setCurrentWidget(m_policies);
}

void Tdauta::AdvGlowButton25Click()
{
    errorbox::guard(this, [this] {
        // The order matters: when finishEdits returns false, the || skips storeNumbered, so the
        // vehicle is not written while a policy edit is still unsettled. Either failure returns
        // before closeDialog and leaves the user in the dialog.
        if (!m_policies->finishEdits(this) || !storing::storeNumbered(m_fdb.adauta, m_fdb.adid, this))
            return;
        closeDialog();
    });
}

void Tdauta::AdvGlowButton26Click()
{
    discardAndClose([this] {
        // Policies are written as the grids leave their rows, whatever the
        // vehicle's fate; one the file refuses is reported and dropped.
        if (!m_policies->finishEdits(this))
            m_policies->discardEdits();
        const qint64 id = m_fdb.adauta.hasCurrentRow() ? m_fdb.adauta.fieldValue(QStringLiteral("id")).toLongLong() : 0;
        storing::discard(m_fdb.adauta);
        // Policies of an abandoned new vehicle (one the file does not hold, also
        // after a refused "Ok") are removed with it; policies the file refuses
        // to give up keep their id from being handed out again.
        if (id > 0 && !detailrows::masterHolds(m_fdb.adauta, id)) {
            if (Dataset *refused = m_policies->removeVehicle(id))
                storing::reportLeftBehind(*refused, this);
        }
    });
}
