#include "registers/turlopy1.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/storing.h"

#include <QGridLayout>
#include <QLabel>
#include <QScopeGuard>

Turlopy1::Turlopy1(Tfdb &fdb, QWidget *parent) : RecordDialog(parent), m_fdb(fdb)
{
    setObjectName(QStringLiteral("urlopy1"));
    setWindowTitle(QStringLiteral("urlopy1"));

    m_from = new DBDateEdit(&fdb.Dataurlopy, QStringLiteral("od"), this);
    m_from->setObjectName(QStringLiteral("DBDateEdit1"));
    m_to = new DBDateEdit(&fdb.Dataurlopy, QStringLiteral("do"), this);
    m_to->setObjectName(QStringLiteral("DBDateEdit2"));

    auto *fromLabel = new QLabel(QStringLiteral("Data rozpoczęcia"), this);
    fromLabel->setObjectName(QStringLiteral("Label1"));
    auto *toLabel = new QLabel(QStringLiteral("Data zakończenia"), this);
    toLabel->setObjectName(QStringLiteral("Label2"));
    // A label names its field for assistive tools.
    fromLabel->setBuddy(m_from);
    toLabel->setBuddy(m_to);


    auto *layout = new QGridLayout(this);
    layout->addWidget(fromLabel, 0, 0);
    layout->addWidget(toLabel, 0, 1);
    layout->addWidget(m_from, 1, 0);
    layout->addWidget(m_to, 1, 1);
    QHBoxLayout *buttons = okCancelRow("AdvGlowButton1", &Turlopy1::AdvGlowButton1Click,
                                       "AdvGlowButton2", &Turlopy1::AdvGlowButton2Click);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(380, 130);
}

void Turlopy1::presetToday()
{
    m_from->setDateAndStore(QDate::currentDate());
    m_to->setDateAndStore(QDate::currentDate());
}

void Turlopy1::AdvGlowButton1Click()
{
    errorbox::guard(this, [this] {
        if (storing::applyOrReport(m_fdb.adurlopy, this))
            closeDialog();
    });
}

void Turlopy1::AdvGlowButton2Click()
{
    // Whatever the data layer says, "Anuluj" leaves the dialog.
    const auto leave = qScopeGuard([this] { closeDialog(); });
    errorbox::guard(this, [this] { storing::discard(m_fdb.adurlopy); });
}
