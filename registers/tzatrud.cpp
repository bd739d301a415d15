#include "registers/tzatrud.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/fieldgrid.h"
#include "registers/storing.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Tzatrud::Tzatrud(Tfdb &fdb, QWidget *parent) : RecordDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("zatrud"));
    setWindowTitle(QStringLiteral("Zatrudnienie"));

    DataSource *src = &fdb.Datazatr;
    auto edit = [src](const char *field) {
        auto *e = new DBEdit(src, QLatin1String(field));
        e->setObjectName(QLatin1String(field));
        return e;
    };
    auto date = [src](const char *field) {
        auto *d = new DBDateEdit(src, QLatin1String(field));
        d->setObjectName(QLatin1String(field));
        return d;
    };

    auto *fields = new FieldGrid(2);
    fields->addFields({{QStringLiteral("Pracodawca"), edit("PRACODAWCA")}});
    fields->addFields({{QStringLiteral("Stanowisko"), edit("STANOWISKO")}});
    fields->addFields({{QStringLiteral("Od"), date("OD")}, {QStringLiteral("Do"), date("DOZAT")}});

    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("AdvGlowButton1"));
    auto *cancel = new QPushButton(QStringLiteral("Anuluj"));
    cancel->setObjectName(QStringLiteral("AdvGlowButton2"));
    connect(ok, &QPushButton::clicked, this, &Tzatrud::AdvGlowButton1Click);
    connect(cancel, &QPushButton::clicked, this, &Tzatrud::AdvGlowButton2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(520, 180);
}

void Tzatrud::AdvGlowButton1Click()
{
    errorbox::guard(this, [this] {
        if (storing::applyOrReport(m_fdb.adzatr, this))
            closeDialog();
    });
}

void Tzatrud::AdvGlowButton2Click()
{
    // Whatever the data layer says, "Anuluj" leaves the dialog.
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, [this] { storing::discard(m_fdb.adzatr); });
}

void Tzatrud::showEvent(QShowEvent *event)
{
    RecordDialog::showEvent(event);
    centreOnScreen(this);
}
