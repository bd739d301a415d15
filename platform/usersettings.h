#pragma once

#include <QString>
#include <QVariant>

// What the program remembers for the user between runs: window places, column
// widths, splitters, the last folder. Kept per user and per edition in the
// desktop's standard configuration place, through QSettings() anywhere once
// useEdition() has run. Everything read back is only a preference: a file that
// cannot be read, or holds a value of another kind, gives the default.
namespace usersettings {

// Makes QSettings() the settings of `edition` for the current user
// (<configuration place>/biuro/<edition>.conf). Start-up calls it before the
// first window is made.
void useEdition(const QString &edition);

// The value under `key`, or `fallback` when the file is damaged or the value
// is missing or cannot become the fallback's type.
QVariant value(const QString &key, const QVariant &fallback = {});

// Stores `value`; a file that cannot be written is left as it is (a lost
// preference is not worth a message).
void setValue(const QString &key, const QVariant &value);

}
