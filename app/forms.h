#pragma once

#include "app/dialogs.h"
#include "app/tgl.h"

#include <memory>

class Desktop;
class Tfdb;

// Every window of the program: the main window, the data module, then the
// ten dialogs, which are built on first use (see Dialogs).
struct Forms
{
    Tgl *gl = nullptr;
    Tfdb *fdb = nullptr;
    std::unique_ptr<Dialogs> dialogs;

    Forms() = default;
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;
    ~Forms();
};

std::unique_ptr<Forms> createForms(Desktop &desktop, const QString &appDir, const QString &edition);
