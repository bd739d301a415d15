#pragma once

#include "registers/employeespage.h"
#include "registers/tdprac.h"
#include "registers/tl44.h"
#include "registers/tspozn.h"
#include "registers/turlopy1.h"
#include "tests/common/tempfdb.h"

// The data module over files in one directory, with the employees page and its
// dialogs created before anything is opened, as the program does at start-up.
struct Office
{
    explicit Office(const QString &dir)
        : dprac(fdb), spozn(fdb), l44(fdb), urlopy1(fdb), page(fdb, dprac, spozn, l44, urlopy1)
    {
        TempFdb::open(fdb, dir);
        page.resize(1000, 600);
    }

    Tfdb fdb;
    Tdprac dprac;
    Tspozn spozn;
    Tl44 l44;
    Turlopy1 urlopy1;
    EmployeesPage page;
};
