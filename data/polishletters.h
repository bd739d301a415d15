#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Polish diacritics for searches typed without them: ą ć ę ł ń ó ś ź ż and
// their capitals fold to the plain Latin letter; combining accents (names
// stored decomposed) are dropped.
namespace polishletters {

bool contains(QStringView text);
QString fold(QStringView text);
// Folds into `out`, reusing its capacity; returns false (and leaves `out`
// untouched) when there is nothing to fold, so callers can use `text` as it is.
bool foldInto(QStringView text, QString &out);

// Whether fold(text) contains `folded` (already folded), without building
// fold(text); std::nullopt when text holds combining accents and must be folded first.
std::optional<bool> foldedContains(QStringView text, QStringView folded);

}
