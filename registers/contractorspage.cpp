#include "registers/contractorspage.h"

#include "data/tfdb.h"
#include "dataviews/dbgrid.h"
#include "registers/tdkontr.h"

ContractorsPage::ContractorsPage(Tfdb &fdb, Tdkontr &dkontr, QWidget *parent)
    : RegisterPage(fdb, fdb.adkontr, QStringLiteral("Wybierz kontrahenta"), parent), m_dkontr(dkontr)
{
    DBGrid *list = makeList(fdb.DataKONTR, "DBGrid3", QStringLiteral("Kontrahenci"),
                            {{"NAZWA", "NAZWA"}, {"ULICA", "ULICA"}, {"KOD", "KOD"}, {"MIASTO", "MIASTO"},
                             {"NUP", "NIP"}, {"REGON", "REGON"}, {"TELEFON", "TELEFON"}, {"FAX", "FAX"},
                             {"BANK", "BANK"}, {"NRRACH", "NRRACH"}});
    connect(list, &DBGrid::gridDoubleClicked, this, &ContractorsPage::DBGrid3DblClick);

    layOut<ContractorsPage>(list,
                            {{"Dodaj kontrahenta", "AdvGlowButton10", &ContractorsPage::AdvGlowButton10Click},
                             {"Edytuj kontrahenta", "AdvGlowButton12", &ContractorsPage::AdvGlowButton12Click},
                             {"Usuń kontrahenta", "AdvGlowButton11", &ContractorsPage::AdvGlowButton11Click}},
                            {"Drukuj", "AdvGlowButton14", &ContractorsPage::AdvGlowButton14Click});
}

void ContractorsPage::AdvGlowButton10Click()
{
    run([this] {
        m_records.insert();
        m_dkontr.exec();
    });
}

void ContractorsPage::AdvGlowButton12Click()
{
    onCurrentRecord([this] {
        m_records.edit();
        m_dkontr.exec();
    });
}

void ContractorsPage::AdvGlowButton11Click()
{
    deleteCurrentRecord();
}

void ContractorsPage::AdvGlowButton14Click()
{
    printList(QStringLiteral("Kontrahenci"));
}

void ContractorsPage::DBGrid3DblClick()
{
    AdvGlowButton12Click();
}
