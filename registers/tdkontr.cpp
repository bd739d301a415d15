/*
 * Builds the contractor dialog as two tabs over the current adkontr row and decides at "Ok"
 * whether that row is worth storing. While the constructor builds the tabs, the column behind each
 * bound control is noted in m_boundColumns. "Ok" later reads that list to tell an untouched new
 * row from a filled one, so the tabs have to be built before it can run.
 */
#include "registers/tdkontr.h"

#include "dataviews/boundcontrols.h"
#include "dataviews/errorbox.h"
#include "data/tfdb.h"
#include "registers/fieldgrid.h"
#include "registers/storing.h"

#include <QTabWidget>

namespace {

// True when none of the columns holds any text: such a new contractor is
// not worth a row, even if something was typed and erased again.
bool rowIsBlank(const Dataset &ds, const QStringList &columns)
{
    // Null and the empty string both count as blank, but text is not trimmed: a single space makes
    // the row worth storing.
    for (const QString &column : columns) {
        const QVariant value = ds.fieldValue(column);
        if (!value.isNull() && !value.toString().isEmpty())
            return false;
    }
    return true;
}

} // namespace

Tdkontr::Tdkontr(Tfdb &fdb, QWidget *parent) : RecordDialog(parent, Placement::ScreenCentre), m_fdb(fdb)
{
    setObjectName(QStringLiteral("dkontr"));
    setWindowTitle(QStringLiteral("Kontrahenci"));

    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(detailsTab(), QStringLiteral("Dane kontrahenta"));
    pages->addTab(notesTab(), QStringLiteral("Notatki"));

    layOutOver(pages, "AdvGlowButton2", &Tdkontr::AdvGlowButton2Click, "AdvGlowButton1", &Tdkontr::AdvGlowButton1Click);
    resize(640, 340);
}

QWidget *Tdkontr::detailsTab()
{
    auto edit = [this](const char *field) {
        // A field made without this helper has to add its column itself, as notesTab does;
        // otherwise a new contractor with text in that field alone would be dropped at "Ok".
        m_boundColumns << QLatin1String(field);
        return boundControl<DBEdit>(&m_fdb.DataKONTR, field);
    };
    DBEdit *postCode = edit("KOD");
    postCode->setMaximumWidth(90);

    auto *grid = new FieldGrid(2);
    grid->addFields({{QStringLiteral("Nazwa firmy"), edit("NAZWA")}});
    grid->addFields({{QStringLiteral("Ulica"), edit("ULICA")}});
    grid->addFields({{QStringLiteral("Kod"), postCode}, {QStringLiteral("Miejscowość"), edit("MIASTO")}});
    grid->addFields({{QStringLiteral("NIP"), edit("NUP")}, {QStringLiteral("Regon"), edit("REGON")}});
    grid->addFields({{QStringLiteral("Bank"), edit("BANK")}, {QStringLiteral("Nr rachunku"), edit("NRRACH")}});
    grid->addFields({{QStringLiteral("Telefon"), edit("TELEFON")}, {QStringLiteral("Fax"), edit("FAX")}});
    grid->addFields({{QStringLiteral("Strona www"), edit("WWW")}, {QStringLiteral("Email"), edit("EMAIL")}});

    return tabPage("TabSheet1", grid, true);
}

QWidget *Tdkontr::notesTab()
{
    auto *memo = boundControl<DBMemo>(&m_fdb.DataKONTR, "NOTATKI");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_boundColumns << QStringLiteral("NOTATKI");
    return tabPage("TabSheet2", memo);
}

void Tdkontr::AdvGlowButton2Click()
{
    errorbox::guard(this, [this] {
        Dataset &ds = m_fdb.adkontr;
        // Only a new row is dropped for being blank. An existing contractor whose fields were all
        // erased still goes through applyOrReport, and when that returns false the dialog stays
        // open with the row.
        if (ds.state() == Dataset::State::Insert && rowIsBlank(ds, m_boundColumns))
            ds.cancel();
        else if (!storing::applyOrReport(ds, this))
            return;
        closeDialog();
    });
}

void Tdkontr::AdvGlowButton1Click()
{
    discardAndClose(m_fdb.adkontr);
}
