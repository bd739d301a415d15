/*
 * Shows the contractors in a sortable grid above a bar of commands to add, edit, delete and print.
 * Adding and editing first put `adkontr` into insert or edit state and then run the dialog, which
 * is passed in from outside. Editing and deleting stop with a message when the list is empty. The
 * command slots do their work inside `errorbox::guard`, and a double-click takes the same path as
 * the edit button.
 */
#include "registers/contractorspage.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "dataviews/gridprinter.h"
#include "registers/storing.h"
#include "registers/tdkontr.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

ContractorsPage::ContractorsPage(Tfdb &fdb, Tdkontr &dkontr, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_dkontr(dkontr)
{
    QList<DatasetModel::Column> columns;
    for (const char *field : {"NAZWA", "ULICA", "KOD", "MIASTO", "NUP", "REGON", "TELEFON", "FAX", "BANK", "NRRACH"})
        columns.append({QLatin1String(field), QLatin1String(field)});
    // The loop uses each field name as its heading too. Index 4 is NUP, so that column is headed
    // NIP while the field read stays NUP; a column put in before it would shift this index.
    columns[4].title = QStringLiteral("NIP");
    m_grid = new DBGrid(&fdb.DataKONTR, columns, this);
    m_grid->setObjectName(QStringLiteral("DBGrid3"));
    m_grid->setSortable();
    m_grid->setAccessibleName(QStringLiteral("Kontrahenci"));
    connect(m_grid, &DBGrid::gridDoubleClicked, this, &ContractorsPage::DBGrid3DblClick);

    auto makeButton = [this](const QString &caption, const char *name, void (ContractorsPage::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *bar = new QHBoxLayout;
    bar->addWidget(makeButton(QStringLiteral("Dodaj kontrahenta"), "AdvGlowButton10", &ContractorsPage::AdvGlowButton10Click));
    bar->addWidget(makeButton(QStringLiteral("Edytuj kontrahenta"), "AdvGlowButton12", &ContractorsPage::AdvGlowButton12Click));
    bar->addWidget(makeButton(QStringLiteral("Usuń kontrahenta"), "AdvGlowButton11", &ContractorsPage::AdvGlowButton11Click));
    bar->addStretch();
    bar->addWidget(makeButton(QStringLiteral("Drukuj"), "AdvGlowButton14", &ContractorsPage::AdvGlowButton14Click));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bar);
}

void ContractorsPage::AdvGlowButton10Click()
{
    errorbox::guard(this, [this] {
        m_fdb.adkontr.insert();
        m_dkontr.exec();
    });
}

void ContractorsPage::AdvGlowButton12Click()
{
    errorbox::guard(this, [this] {
        if (listIsEmpty())
            return;
        m_fdb.adkontr.edit();
        m_dkontr.exec();
    });
}

void ContractorsPage::AdvGlowButton11Click()
{
    errorbox::guard(this, [this] {
        if (listIsEmpty())
            return;
        storing::deleteOrReport(m_fdb.adkontr, this);
    });
}

void ContractorsPage::AdvGlowButton14Click()
{
    errorbox::guard(this, [this] {
        // There is no test for rows here: an empty list goes to the preview as well.
        gridprinter::preview(m_grid, QStringLiteral("Kontrahenci"), this);
    });
}

void ContractorsPage::DBGrid3DblClick()
{
    AdvGlowButton12Click();
}

// A list with rows always has a current row, so only an empty list is answered.
bool ContractorsPage::listIsEmpty()
{
    if (m_fdb.adkontr.recordCount() >= 1)
        return false;
    // By the time true is returned the user has been told, so the caller only has to stop.
    QMessageBox::information(this, QString(), QStringLiteral("Wybierz kontrahenta"));
    return true;
}
