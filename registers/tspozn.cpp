#include "registers/tspozn.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>

Tspozn::Tspozn(Tfdb &fdb, QWidget *parent) : RecordDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("spozn"));
    setWindowTitle(QStringLiteral("Spóźnienia"));

    m_date = new DBDateEdit(&fdb.Dataspoz, QStringLiteral("DATA"), this);
    m_date->setObjectName(QStringLiteral("DBDateEdit1"));
    auto *description = new DBEdit(&fdb.Dataspoz, QStringLiteral("OPIS"), this);
    description->setObjectName(QStringLiteral("DBEdit1"));
    description->setMaxLength(255);

    auto *dateLabel = new QLabel(QStringLiteral("Data spóźnienia"), this);
    dateLabel->setObjectName(QStringLiteral("Label1"));
    auto *descriptionLabel = new QLabel(QStringLiteral("Opis"), this);
    descriptionLabel->setObjectName(QStringLiteral("Label2"));
    // A label names its field for assistive tools.
    dateLabel->setBuddy(m_date);
    descriptionLabel->setBuddy(description);


    auto *layout = new QGridLayout(this);
    layout->addWidget(dateLabel, 0, 0);
    layout->addWidget(m_date, 1, 0);
    layout->addWidget(descriptionLabel, 2, 0, 1, 2);
    layout->addWidget(description, 3, 0, 1, 2);
    QHBoxLayout *buttons = okCancelRow("AdvGlowButton1", &Tspozn::AdvGlowButton1Click,
                                       "AdvGlowButton2", &Tspozn::AdvGlowButton2Click);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    resize(420, 170);
}

void Tspozn::presetToday()
{
    m_date->setDateAndStore(QDate::currentDate());
}

void Tspozn::AdvGlowButton1Click()
{
    // The picker's date is written explicitly so that the record holds what
    // the user saw, even if the picker never reported a change.
    errorbox::guard(this, [this] {
        const QDate shown = m_date->shownDate();
        m_fdb.adspoz.setFieldValue(QStringLiteral("DATA"), shown.isValid() ? QVariant(shown) : QVariant());
        if (storing::applyOrReport(m_fdb.adspoz, this))
            closeDialog();
    });
}

void Tspozn::AdvGlowButton2Click()
{
    // Whatever the data layer says, "Anuluj" leaves the dialog.
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, [this] { storing::discard(m_fdb.adspoz); });
}
