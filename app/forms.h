#pragma once

#include "app/tgl.h"

#include <memory>

class Desktop;
class Tfdb;

// Every window of the program, created once in the start-up order: the main
// window, the data module, then the ten dialogs.
struct Forms
{
    Tgl *gl = nullptr;
    Tfdb *fdb = nullptr;
    Dialogs dialogs;

    Forms() = default;
    Forms(const Forms &) = delete;
    Forms &operator=(const Forms &) = delete;
    ~Forms();
};

std::unique_ptr<Forms> createForms(Desktop &desktop, const QString &appDir, const QString &edition);
