/*
 * Shows the personnel files in a sortable list and runs the commands on them. The commands work on
 * the current record of adakta, while the list is bound to the data source Datakta. Adding and
 * editing both open a record in adakta, filter the employment rows in adzatr to it and then bring
 * up m_akta on its first tab. The work of each button runs inside errorbox::guard.
 */
#include "registers/personnelpage.h"

#include "dataviews/dbgrid.h"
#include "dataviews/errorbox.h"
#include "data/idcounter.h"
#include "data/tfdb.h"
#include "registers/detailrows.h"
#include "dataviews/gridprinter.h"
#include "registers/storing.h"
#include "registers/takta.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

PersonnelPage::PersonnelPage(Tfdb &fdb, Takta &akta, QWidget *parent)
    : QWidget(parent), m_fdb(fdb), m_akta(akta)
{
    // Each pair is a dataset column followed by the title shown above it.
    m_grid = new DBGrid(&fdb.Datakta,
                        {{QStringLiteral("NAZWISKOIMIE"), QStringLiteral("NAZWISKO  I IMIE")},
                         {QStringLiteral("MIEJSCEZAMELD"), QStringLiteral("MIEJSCE ZAMELDOWANIA")},
                         {QStringLiteral("NRDOW"), QStringLiteral("NR DOWODU")},
                         {QStringLiteral("NIP"), QStringLiteral("NIP")},
                         {QStringLiteral("PESEL"), QStringLiteral("PESEL")},
                         {QStringLiteral("TELEFON"), QStringLiteral("TELEFON")},
                         {QStringLiteral("EMAIL"), QStringLiteral("EMAIL")}},
                        this);
    m_grid->setObjectName(QStringLiteral("DBGrid5"));
    m_grid->setSortable();
    m_grid->setAccessibleName(QStringLiteral("Akta osobowe"));
    connect(m_grid, &DBGrid::gridDoubleClicked, this, &PersonnelPage::DBGrid5DblClick);

    // Takes the slot as a member pointer, so caption, object name and handler of a button stand
    // together in one call.
    auto makeButton = [this](const QString &caption, const char *name, void (PersonnelPage::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto *bar = new QHBoxLayout;
    bar->addWidget(makeButton(QStringLiteral("Dodaj "), "AdvGlowButton15", &PersonnelPage::AdvGlowButton15Click));
    bar->addWidget(makeButton(QStringLiteral("Edytuj"), "AdvGlowButton17", &PersonnelPage::AdvGlowButton17Click));
    bar->addWidget(makeButton(QStringLiteral("Usuń "), "AdvGlowButton16", &PersonnelPage::AdvGlowButton16Click));
    bar->addStretch();
    bar->addWidget(makeButton(QStringLiteral("Drukuj"), "AdvGlowButton19", &PersonnelPage::AdvGlowButton19Click));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(bar);
}

void PersonnelPage::AdvGlowButton15Click()
{
    errorbox::guard(this, [this] {
        // The key is taken before the insert: if that throws, adakta has not been left with a
        // half-made record.
        const qint64 id = idcounter::takeKey(m_fdb);
        m_fdb.adakta.insert();
        m_fdb.adakta.setFieldValue(QStringLiteral("id"), id);
        // The filter is handed adakta itself rather than an id, so the new id has to be in the
        // record by now.
        detailrows::applyEmploymentFilter(m_fdb.adakta, m_fdb.adzatr);
        m_akta.showOnFirstTab();
    });
}

void PersonnelPage::AdvGlowButton17Click()
{
    errorbox::guard(this, [this] {
        // Without this check an empty list would reach edit() with no record to open.
        if (m_fdb.adakta.recordCount() < 1) {
            QMessageBox::information(this, QString(), QStringLiteral("Wybierz pracownika"));
            return;
        }
        // Filtering comes before edit(), so an exception here does not leave the record open for
        // editing.
        detailrows::applyEmploymentFilter(m_fdb.adakta, m_fdb.adzatr);
        m_fdb.adakta.edit();
        m_akta.showOnFirstTab();
    });
}

void PersonnelPage::AdvGlowButton16Click()
{
    errorbox::guard(this, [this] {
        // The file's employment rows stay in their table.
        if (m_fdb.adakta.recordCount() < 1)
            return;
        // Deletes the current record of adakta; on an empty list the command ends silently, unlike
        // editing, which shows a message.
        storing::deleteOrReport(m_fdb.adakta, this);
    });
}

void PersonnelPage::AdvGlowButton19Click()
{
    errorbox::guard(this, [this] {
        gridprinter::preview(m_grid, QStringLiteral("Akta osobowe"), this);
    });
}

void PersonnelPage::DBGrid5DblClick()
{
    // Goes through the edit command to share its check for an empty list and its error handling.
    AdvGlowButton17Click();
}
