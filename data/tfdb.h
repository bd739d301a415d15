#pragma once

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"

#include <QObject>
#include <array>

// The data module: the one holder of every connection, dataset and data source
// of the program. Nothing is opened at construction; start-up opens it.
class Tfdb : public QObject
{
    Q_OBJECT
public:
    explicit Tfdb(QObject *parent = nullptr);
    ~Tfdb() override;

    // Points a connection at appDir/<file> ("DriverID=sqlite", "Database=...")
    // and opens it, creating the tables its role needs. DataError names the
    // file; a file that opened but could not take a missing table or column
    // stays open, so what it holds can still be read. A read-only file that
    // lacks one is no error here (its datasets say what is missing).
    void openMain(const QString &appDir, const QString &mainFile);       // adConnection1
    void openCounter(const QString &appDir);                              // adConnection2, "tarkel.db"
    void openDeclarations(const QString &appDir);                         // aDConnection3, "deklaracje.db"
    void openVehicles(const QString &appDir);                             // aDConnection4, "auta.db"
    // Opens the fifteen datasets in the start-up order; the catalogue (addok)
    // goes on reading its rows on later turns of the event loop. A damaged
    // file costs only its own datasets: those of a file that is not open are
    // passed over (its open said why), every other one is opened, and then a
    // DataError names each dataset that could not be opened, and its file.
    void openDatasets();
    // Paths of the open database files the engine could open for reading only.
    QStringList readOnlyFiles() const;
    // The fifteen datasets, in the order start-up opens them.
    std::array<Dataset *, 15> datasets();

    Connection adConnection1{QStringLiteral("adConnection1")};
    Connection adConnection2{QStringLiteral("adConnection2")};
    Connection aDConnection3{QStringLiteral("aDConnection3")};
    Connection aDConnection4{QStringLiteral("aDConnection4")};

    Dataset addok;
    Dataset addekl;
    Dataset adid;
    Dataset adprac;
    Dataset adspoz;
    Dataset adl4;
    Dataset adurlopy;
    Dataset adakta;
    Dataset adzatr;
    Dataset adkontr;
    Dataset adauta;
    Dataset adac;
    Dataset adoc;
    Dataset adnw;
    Dataset adwin;

    DataSource Datadok;
    DataSource DataKONTR;
    DataSource Dataprac;
    DataSource Datadekl;
    DataSource Dataid;
    DataSource Datakta;
    DataSource Dataspoz;
    DataSource Datal4;
    DataSource Dataurlopy;
    DataSource Datazatr;
    DataSource Dataauta;
    DataSource Dataac;
    DataSource Dataoc;
    DataSource Datanw;
    DataSource Datawin;
};
