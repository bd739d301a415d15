#pragma once

#include "data/dataerror.h"

#include <QString>
#include <utility>

class QWidget;

// The edge of every handler that reaches the data layer: a DataError it
// throws is shown in the standard error box right there, and the rest of the
// handler is skipped. No exception may unwind through Qt's event dispatch.
namespace errorbox {

// The standard error box ("Błąd").
void show(QWidget *parent, const QString &message);

// The standard error box saying that the file refused to store a record, and why.
void showNotStored(QWidget *parent, const QString &why);

// Runs a handler's body; false, after the box, when it threw a DataError.
template <typename Body>
bool guard(QWidget *parent, Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const DataError &e) {
        show(parent, e.message());
        return false;
    }
}

}
