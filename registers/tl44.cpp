#include "registers/tl44.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>

Tl44::Tl44(Tfdb &fdb, QWidget *parent) : RecordDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("l44"));
    setWindowTitle(QStringLiteral("Zwolnienia L4"));

    m_from = new DBDateEdit(&fdb.Datal4, QStringLiteral("DATAROZ"), this);
    m_from->setObjectName(QStringLiteral("DBDateEdit1"));
    m_to = new DBDateEdit(&fdb.Datal4, QStringLiteral("DATAZAK"), this);
    m_to->setObjectName(QStringLiteral("DBDateEdit2"));
    auto *days = new DBEdit(&fdb.Datal4, QStringLiteral("ILEDNI"), this);
    days->setObjectName(QStringLiteral("DBEdit1"));
    days->setMaxLength(255);

    const QString captions[] = {QStringLiteral("Data rozpoczęcia"), QStringLiteral("Data zakończenia"),
                                QStringLiteral("Ile dni")};
    QLabel *labels[3];
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(captions[i], this);
        labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    }
    // A label names its field for assistive tools.
    labels[0]->setBuddy(m_from);
    labels[1]->setBuddy(m_to);
    labels[2]->setBuddy(days);


    auto *layout = new QGridLayout(this);
    layout->addWidget(labels[0], 0, 0);
    layout->addWidget(labels[1], 0, 1);
    layout->addWidget(m_from, 1, 0);
    layout->addWidget(m_to, 1, 1);
    layout->addWidget(labels[2], 2, 0);
    layout->addWidget(days, 3, 0);
    QHBoxLayout *buttons = okCancelRow("AdvGlowButton1", &Tl44::AdvGlowButton1Click,
                                       "AdvGlowButton2", &Tl44::AdvGlowButton2Click);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(buttons, 4, 0, 1, 2);
    resize(380, 170);
}

void Tl44::presetToday()
{
    m_from->setDateAndStore(QDate::currentDate());
    m_to->setDateAndStore(QDate::currentDate());
}

void Tl44::AdvGlowButton1Click()
{
    errorbox::guard(this, [this] {
        if (storing::applyOrReport(m_fdb.adl4, this))
            closeDialog();
    });
}

void Tl44::AdvGlowButton2Click()
{
    // Whatever the data layer says, "Anuluj" leaves the dialog.
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, [this] { storing::discard(m_fdb.adl4); });
}
