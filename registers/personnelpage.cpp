#include "registers/personnelpage.h"

#include "data/tfdb.h"
#include "dataviews/dbgrid.h"
#include "registers/detailrows.h"
#include "registers/takta.h"

PersonnelPage::PersonnelPage(Tfdb &fdb, Takta &akta, QWidget *parent)
    : RegisterPage(fdb, fdb.adakta, QStringLiteral("Wybierz pracownika"), parent), m_akta(akta)
{
    DBGrid *list = makeList(fdb.Datakta, "DBGrid5", QStringLiteral("Akta osobowe"),
                            {{"NAZWISKOIMIE", "NAZWISKO  I IMIE"}, {"MIEJSCEZAMELD", "MIEJSCE ZAMELDOWANIA"},
                             {"NRDOW", "NR DOWODU"}, {"NIP", "NIP"}, {"PESEL", "PESEL"}, {"TELEFON", "TELEFON"},
                             {"EMAIL", "EMAIL"}});
    layOut<PersonnelPage>(list,
                          {{"Dodaj ", "AdvGlowButton15", &PersonnelPage::AdvGlowButton15Click},
                           {"Edytuj", "AdvGlowButton17", &PersonnelPage::AdvGlowButton17Click},
                           {"Usuń ", "AdvGlowButton16", &PersonnelPage::AdvGlowButton16Click}},
                          {"Drukuj", "AdvGlowButton19", &PersonnelPage::AdvGlowButton19Click});
    // A double-click on a file edits it, as "Edytuj" does.
    connect(list, &DBGrid::gridDoubleClicked, this, &PersonnelPage::DBGrid5DblClick);
}

void PersonnelPage::AdvGlowButton15Click()
{
    run([this] {
        insertNumbered();
        detailrows::applyEmploymentFilter(m_records, m_fdb.adzatr);
        m_akta.showOnFirstTab();
    });
}

void PersonnelPage::AdvGlowButton17Click()
{
    onCurrentRecord([this] {
        detailrows::applyEmploymentFilter(m_records, m_fdb.adzatr);
        m_records.edit();
        m_akta.showOnFirstTab();
    });
}

void PersonnelPage::AdvGlowButton16Click()
{
    // The file's employment rows stay in their table.
    deleteCurrentRecord(WhenEmpty::DoNothing);
}

void PersonnelPage::AdvGlowButton19Click()
{
    printList(QStringLiteral("Akta osobowe"));
}

void PersonnelPage::DBGrid5DblClick()
{
    AdvGlowButton17Click();
}
