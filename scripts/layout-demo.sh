#!/usr/bin/env bash
# Lays the demo data out next to the executable: database files (only where
# none exist yet, so work done in the demo survives), tree files, and the files
# the demo document server hands out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?usage: layout-demo.sh <directory of the executable>}
mkdir -p "$bin"
for sqlfile in "$root"/sample/*.sql; do
  [ -e "$sqlfile" ] || continue
  db="$bin/$(basename "$sqlfile" .sql).db"
  if [ ! -e "$db" ]; then
    { echo "CREATE TABLE IF NOT EXISTS dokumenty (nazwa TEXT, patch TEXT);"; cat "$sqlfile"; } \
      | sqlite3 "$db"
  fi
done
for tree in "$root"/sample/tree*.txt; do
  [ -e "$tree" ] && cp -f "$tree" "$bin/"
done
server="$bin/demo-server"
mkdir -p "$server"
if [ -d "$root/sample/server" ]; then
  cp -rf "$root/sample/server/." "$server/"
fi
if [ -x "$root/scripts/make-demo-files.sh" ]; then
  "$root/scripts/make-demo-files.sh" "$bin" "$server" >/dev/null
fi
