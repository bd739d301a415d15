/*
 * Ties four database files to the fifteen datasets and their data sources, and opens them in two
 * stages. First each open function passes its connection, file name and schema function to
 * openRole(), which opens the file and adds what its tables lack. Then openDatasets() goes through
 * datasets() and opens those whose connection is open. A failure in one dataset is collected and
 * reported at the end, so it does not stop the others.
 */
#include "data/tfdb.h"

#include "data/dataerror.h"
#include "data/schema.h"
#include "data/sqlitereason.h"

#include <QDir>

namespace {

// Runs the same steps for each role; `ensure` is the schema function that creates the tables of
// that file.
void openRole(Connection &c, const QString &appDir, const QString &file, void (*ensure)(Connection &))
{
    // Closing and clearing first lets a role be opened again with another path without leaving old
    // parameters in the list.
    c.close();
    c.params().clear();
    c.params() << QStringLiteral("DriverID=sqlite")
               << QStringLiteral("Database=") + QDir::toNativeSeparators(QDir(appDir).filePath(file));
    // This stands outside the try, so an error in opening the file goes to the caller as it is.
    // Only a failure to prepare the tables gets the text below.
    c.open();
    try {
        ensure(c);
    } catch (const DataError &e) {
        // A read-only file keeps what it holds: start-up says the file is
        // read-only, and a dataset whose table is missing says so when opened.
        if (c.isReadOnly() && sqlitereason::isReadOnly(e.engineCode()))
            return;
        // The connection is not closed before throwing, so openDatasets() still tries the datasets
        // of this file.
        throw DataError(QStringLiteral("Nie można przygotować tabel w bazie danych „%1”: %2")
                            .arg(c.databasePath(), e.message()));
    }
}

} // namespace

// Datasets keep to connections and data sources to datasets by address. The class declares them in
// that order, so each is constructed after what it points to and destroyed before it; moving the
// declarations would break this.
Tfdb::Tfdb(QObject *parent)
    : QObject(parent),
      addok(QStringLiteral("addok"), &adConnection1, QStringLiteral("dokumenty")),
      addekl(QStringLiteral("addekl"), &aDConnection3, QStringLiteral("dokumenty")),
      adid(QStringLiteral("adid"), &adConnection2, QStringLiteral("id")),
      adprac(QStringLiteral("adprac"), &adConnection1, QLatin1String(schema::employees)),
      adspoz(QStringLiteral("adspoz"), &adConnection1, QLatin1String(schema::lateness)),
      adl4(QStringLiteral("adl4"), &adConnection1, QLatin1String(schema::sickLeave)),
      adurlopy(QStringLiteral("adurlopy"), &adConnection1, QLatin1String(schema::vacations)),
      adakta(QStringLiteral("adakta"), &adConnection1, QLatin1String(schema::personnelFiles)),
      adzatr(QStringLiteral("adzatr"), &adConnection1, QLatin1String(schema::employment)),
      adkontr(QStringLiteral("adkontr"), &adConnection1, QLatin1String(schema::contractors)),
      adauta(QStringLiteral("adauta"), &aDConnection4, QStringLiteral("auta")),
      adac(QStringLiteral("adac"), &aDConnection4, QStringLiteral("ac")),
      adoc(QStringLiteral("adoc"), &aDConnection4, QStringLiteral("oc")),
      adnw(QStringLiteral("adnw"), &aDConnection4, QStringLiteral("nw")),
      adwin(QStringLiteral("adwin"), &aDConnection4, QStringLiteral("wineta")),
      Datadok(QStringLiteral("Datadok"), &addok),
      DataKONTR(QStringLiteral("DataKONTR"), &adkontr),
      Dataprac(QStringLiteral("Dataprac"), &adprac),
      Datadekl(QStringLiteral("Datadekl"), &addekl),
      Dataid(QStringLiteral("Dataid"), nullptr),
      Datakta(QStringLiteral("Datakta"), &adakta),
      Dataspoz(QStringLiteral("Dataspoz"), &adspoz),
      Datal4(QStringLiteral("Datal4"), &adl4),
      Dataurlopy(QStringLiteral("Dataurlopy"), &adurlopy),
      Datazatr(QStringLiteral("Datazatr"), &adzatr),
      Dataauta(QStringLiteral("Dataauta"), &adauta),
      Dataac(QStringLiteral("Dataac"), &adac),
      Dataoc(QStringLiteral("Dataoc"), &adoc),
      Datanw(QStringLiteral("Datanw"), &adnw),
      Datawin(QStringLiteral("Datawin"), &adwin)
{
    setObjectName(QStringLiteral("fdb"));
}

Tfdb::~Tfdb() = default;

// Only the main file's name comes from the caller; the other three roles have fixed names in the
// same directory.
void Tfdb::openMain(const QString &appDir, const QString &mainFile)
{
    openRole(adConnection1, appDir, mainFile, schema::ensureMain);
}

void Tfdb::openCounter(const QString &appDir)
{
    openRole(adConnection2, appDir, QStringLiteral("tarkel.db"), schema::ensureCounter);
}

void Tfdb::openDeclarations(const QString &appDir)
{
    openRole(aDConnection3, appDir, QStringLiteral("deklaracje.db"), schema::ensureDeclarations);
}

void Tfdb::openVehicles(const QString &appDir)
{
    openRole(aDConnection4, appDir, QStringLiteral("auta.db"), schema::ensureVehicles);
}

QStringList Tfdb::readOnlyFiles() const
{
    QStringList paths;
    for (const Connection *c : {&adConnection1, &adConnection2, &aDConnection3, &aDConnection4}) {
        if (c->isReadOnly())
            paths << c->databasePath();
    }
    return paths;
}

std::array<Dataset *, 15> Tfdb::datasets()
{
    // This order is the opening order and differs from the declaration order. BusyCursor uses the
    // list too, so a dataset left out is neither opened at start-up nor followed by the busy
    // cursor. The array size has to match: a missing entry would be a null pointer that the
    // callers dereference.
    return {&addok, &addekl, &adprac, &adid, &adauta, &adac, &adoc, &adnw, &adwin, &adspoz,
            &adkontr, &adzatr, &adakta, &adl4, &adurlopy};
}

void Tfdb::openDatasets()
{
    QStringList failures;
    for (Dataset *d : datasets()) {
        if (!d->connection()->isOpen())
            continue;
        try {
            // The catalogue may be large: the window shows its first rows while the rest is read.
            if (d == &addok)
                d->openProgressively();
            else
                d->open();
        } catch (const DataError &e) {
            // One line per dataset, so a damaged file with several datasets is named several
            // times. Errors met while the rest of the catalogue is read on later turns of the
            // event loop come after this function has returned and are not in the list.
            failures << QStringLiteral("%1 (plik „%2”)").arg(e.message(), d->connection()->databasePath());
        }
    }
    // Thrown only after the loop, when every dataset has had its turn.
    if (!failures.isEmpty())
        throw DataError(QStringLiteral("Części danych nie można było otworzyć; pozostałe są dostępne.\n\n%1")
                            .arg(failures.join(QLatin1Char('\n'))));
}
