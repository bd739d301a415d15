#pragma once

#include <QString>

// Puts a finished, verified file in place of an installed one.
namespace fileinstall {

// One rename over the target, so the target is always either the old file or
// the new one. A running program cannot be renamed over on Windows, so there
// the old file is first moved aside to "<target>.old" (and moved back if the
// second rename fails).
bool replace(const QString &source, const QString &target, QString *why = nullptr);

}
