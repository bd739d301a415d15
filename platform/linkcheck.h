#pragma once

#include <QString>

// A symbolic link (or a Windows junction) planted inside a folder the program
// writes into would carry its writes elsewhere, so such writes refuse links.
namespace linkcheck {

// True when `root` itself or any existing entry on the way from `root` down to
// `path` (the last one included) is a link, or when `path` does not lie under
// `root`. Entries that do not exist yet are no links.
bool passesThroughLink(const QString &root, const QString &path);

}
