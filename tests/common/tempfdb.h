#pragma once

#include "data/idcounter.h"
#include "data/tfdb.h"

#include <QTemporaryDir>
#include <QVariant>

// A data module over fresh files in a temporary application directory, opened
// the way start-up opens it.
struct TempFdb
{
    explicit TempFdb(const QString &path) { open(fdb, path); }

    static void open(Tfdb &fdb, const QString &path)
    {
        openFiles(fdb, path);
        fdb.openDatasets();
        idcounter::seed(fdb);
    }

    // The files alone, created where missing, for a test that fills them
    // before the datasets read them.
    static void openFiles(Tfdb &fdb, const QString &path)
    {
        fdb.openMain(path, QStringLiteral("dedoradiz.db"));
        fdb.openCounter(path);
        fdb.openDeclarations(path);
        fdb.openVehicles(path);
    }

    // What the file holds, read past the datasets.
    QVariant mainFile(const QString &sql, const QVariantList &params = {})
    {
        return fdb.adConnection1.scalar(sql, params);
    }
    QVariant vehiclesFile(const QString &sql, const QVariantList &params = {})
    {
        return fdb.aDConnection4.scalar(sql, params);
    }

    Tfdb fdb;
};
