#pragma once

#include <QString>

// A symbolic link (or a Windows junction) planted inside a folder the program
// writes into would carry its writes elsewhere, so such writes refuse links.
namespace linkcheck {

// True when any existing entry on the way from `base` down to `path` (`path`
// included, `base` itself not) is a link, or when `path` does not lie under
// `base`. Entries that do not exist yet are no links. `base` is left out so
// that the program may itself be installed behind a link.
bool passesThroughLink(const QString &base, const QString &path);

}
