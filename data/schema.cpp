/*
 * Turns lists of column names and types, written out here, into CREATE TABLE and ALTER TABLE
 * statements on an open connection. Each public function handles one kind of database file and
 * passes its tables to ensureTable, which either creates the table whole or appends the columns it
 * lacks. A second run on a complete file changes nothing, so the functions can be called at every
 * opening. The work adds tables and columns but no rows.
 */
#include "data/schema.h"

#include "data/connection.h"

#include <QStringList>

namespace schema {
namespace {

// One column of a wanted table. Both strings are pasted into the SQL as they stand, so a name must
// not contain a double quote.
struct Column
{
    const char *name;
    const char *type;
};

// Creates the table when missing; appends any listed column an older file lacks.
void ensureTable(Connection &c, const QString &table, std::initializer_list<Column> columns)
{
    // A new table gets its columns in list order: for the counter the statement is CREATE TABLE
    // "id" ("id" INTEGER). The quotes keep a name such as do, which is also an SQL keyword, a
    // plain name.
    if (!c.tableExists(table)) {
        QStringList defs;
        for (const Column &col : columns)
            defs << QStringLiteral("\"%1\" %2").arg(QLatin1String(col.name), QLatin1String(col.type));
        c.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, defs.join(QStringLiteral(", "))));
        return;
    }
    // Read once, before any ALTER. Only names are compared, so a column that exists with another
    // declared type stays as it is.
    const QStringList existing = c.columnNames(table);
    for (const Column &col : columns) {
        const QString name = QLatin1String(col.name);
        // SQLite treats column names as equal whatever their case. An exact comparison would take
        // an existing "Data" for a missing "DATA", and the ALTER would fail on a duplicate name.
        // An added column goes to the end of the table and reads as null in old rows, so column
        // positions can differ between files.
        if (!existing.contains(name, Qt::CaseInsensitive))
            c.exec(QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3")
                       .arg(table, name, QLatin1String(col.type)));
    }
}

// Shared by the main and the declarations file, so that their dokumenty tables have the same
// columns.
void ensureCatalogue(Connection &c)
{
    ensureTable(c, QStringLiteral("dokumenty"), {{"nazwa", "TEXT"}, {"patch", "TEXT"}});
}

} // namespace

void ensureMain(Connection &c)
{
    ensureCatalogue(c);
    ensureTable(c, QLatin1String(employees),
                {{"id", "INTEGER"}, {"NAZWISKOIMIE", "TEXT"}, {"DATAZAT", "DATE"},
                 {"DATAKONCAUMOWY", "DATE"}, {"URLOP", "TEXT"}, {"URLOPUZAOST", "TEXT"},
                 {"forma", "TEXT"}});
    // No primary or foreign key is declared in these lists: id and idprac are ordinary columns
    // that may repeat or be null, and the engine removes no dependent rows by itself.
    ensureTable(c, QLatin1String(lateness),
                {{"idprac", "INTEGER"}, {"DATA", "DATE"}, {"OPIS", "VARCHAR(255)"}});
    // SQLite does not enforce the length in VARCHAR(255); the column simply prefers text.
    ensureTable(c, QLatin1String(sickLeave),
                {{"id", "INTEGER"}, {"DATAROZ", "DATE"}, {"DATAZAK", "DATE"},
                 {"ILEDNI", "VARCHAR(255)"}});
    ensureTable(c, QLatin1String(vacations),
                {{"idprac", "INTEGER"}, {"od", "DATE"}, {"do", "DATE"}});
    ensureTable(c, QLatin1String(personnelFiles),
                {{"id", "INTEGER"},
                 {"NAZWISKOIMIE", "TEXT"}, {"NAZWISKOROD", "TEXT"}, {"IMIONARODZ", "TEXT"},
                 {"NAZWISKORODMATKI", "TEXT"}, {"DATAURODZ", "DATE"}, {"MIEJSCEURODZ", "TEXT"},
                 {"OBYWATELSTWO", "TEXT"}, {"NIP", "TEXT"}, {"PESEL", "TEXT"},
                 {"MIEJSCEZAMELD", "TEXT"}, {"TELEFON", "TEXT"}, {"FAX", "TEXT"},
                 {"EMAIL", "TEXT"}, {"SERIADOW", "TEXT"}, {"NRDOW", "TEXT"},
                 {"WYKSZTAUCENIE", "TEXT"}, {"NAZWASZKOLY", "TEXT"}, {"ZAWOD", "TEXT"},
                 {"SPECJALNOSC", "TEXT"}, {"STOPIEN", "TEXT"}, {"TYTUL", "TEXT"},
                 {"WYKSZTUZUP", "TEXT"}, {"KURSY", "TEXT"}, {"STUDIAPOD", "TEXT"},
                 {"STOSUNEKDOWOJSKA", "TEXT"}, {"STOPIENWOJ", "TEXT"}, {"NUMSPECWOJ", "TEXT"},
                 {"WKU", "TEXT"}, {"NRKSWOJ", "TEXT"}, {"PRZYDZIALMOB", "TEXT"},
                 {"OSOBADOWYP", "TEXT"}});
    ensureTable(c, QLatin1String(employment),
                {{"id", "INTEGER"}, {"PRACODAWCA", "TEXT"}, {"STANOWISKO", "TEXT"},
                 {"OD", "DATE"}, {"DOZAT", "DATE"}});
    ensureTable(c, QLatin1String(contractors),
                {{"NAZWA", "TEXT"}, {"ULICA", "TEXT"}, {"KOD", "TEXT"}, {"MIASTO", "TEXT"},
                 {"NUP", "TEXT"}, {"REGON", "TEXT"}, {"BANK", "TEXT"}, {"NRRACH", "TEXT"},
                 {"TELEFON", "TEXT"}, {"FAX", "TEXT"}, {"NOTATKI", "TEXT"},
                 {"WWW", "TEXT"}, {"EMAIL", "TEXT"}});
}

void ensureCounter(Connection &c)
{
    // A newly created table is empty, so whoever reads the counter must expect to find no row.
    ensureTable(c, QStringLiteral("id"), {{"id", "INTEGER"}});
}

void ensureDeclarations(Connection &c)
{
    ensureCatalogue(c);
}

void ensureVehicles(Connection &c)
{
    ensureTable(c, QStringLiteral("auta"),
                {{"id", "INTEGER"}, {"NRREJ", "TEXT"}, {"NRREJWEW", "TEXT"}, {"MARKA", "TEXT"},
                 {"PRZEZNACZENIE", "TEXT"}, {"NRSIL", "TEXT"}, {"NRNAD", "TEXT"},
                 {"NRINW", "TEXT"}, {"NRDOW", "TEXT"}, {"NRKARTY", "TEXT"}, {"ROKPR", "TEXT"},
                 {"DATAREJ", "DATE"}, {"KOLOR", "TEXT"}, {"DOPMASA", "TEXT"}, {"MASAWL", "TEXT"},
                 {"LADOWNOSC", "TEXT"}, {"UDZWIG", "TEXT"}, {"RODZAJOPP", "TEXT"},
                 {"RODZOPT", "TEXT"}, {"POJEMNOSC", "TEXT"}, {"LICZPAS", "TEXT"},
                 {"RODZPAL", "TEXT"}, {"SPALANIE", "TEXT"}, {"UWAGI", "TEXT"},
                 {"PRZEBIEG", "TEXT"}, {"TYP", "TEXT"}});
    // The four tables below spell similar columns differently: the date is WAZNADO here and WAZNA
    // in the others, and WART here and in ac is WARTOSC in nw and wineta. SQL written for one does
    // not fit the others.
    ensureTable(c, QStringLiteral("oc"),
                {{"WAZNADO", "DATE"}, {"UBEZPIECZYCIEL", "TEXT"}, {"NRPOLISY", "TEXT"},
                 {"WART", "TEXT"}, {"IDAUTA", "INTEGER"}});
    ensureTable(c, QStringLiteral("ac"),
                {{"WAZNA", "DATE"}, {"UBEZP", "TEXT"}, {"NR", "TEXT"}, {"WART", "TEXT"},
                 {"IDAUTA", "INTEGER"}});
    ensureTable(c, QStringLiteral("nw"),
                {{"WAZNA", "DATE"}, {"UBEZP", "TEXT"}, {"NRPOLISY", "TEXT"},
                 {"WARTOSC", "TEXT"}, {"IDAUTA", "INTEGER"}});
    ensureTable(c, QStringLiteral("wineta"),
                {{"WAZNA", "DATE"}, {"UBEZP", "TEXT"}, {"NRPOLISY", "TEXT"},
                 {"WARTOSC", "TEXT"}, {"IDAUTA", "INTEGER"}});
}

}
