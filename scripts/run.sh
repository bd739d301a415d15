#!/usr/bin/env bash
# Installs dependencies, builds the program with the modules it loads and the demo server
# (the tests are built by scripts/test.sh), lays out the demo data next to the
# executable, starts the demo document server on the loopback port and runs the
# program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
TARGETS="biuro biuro_web demoserver" BUILD_DIR="$build" "$root/scripts/build.sh"
bin="$build/bin"
"$root/scripts/layout-demo.sh" "$bin"

port=$(grep -oP 'demoServerPort = \K[0-9]+' "$build/generated/buildsettings.h")
"$bin/demoserver" --port "$port" --root "$bin/demo-server" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

# The web view's sandbox does not run for root, and the program never turns it
# off itself: for root it is turned off here, for this run of the program only.
program=(./biuro)
if [ "$(id -u)" -eq 0 ]; then
  echo "Running as root: the web view's sandbox is off for this run (QTWEBENGINE_DISABLE_SANDBOX=1)." >&2
  program=(env QTWEBENGINE_DISABLE_SANDBOX=1 ./biuro)
fi

# The category tree file is looked up in the current directory.
cd "$bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "${program[@]}"
else
  echo "No display found: running on a virtual X server (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1366x768x24" "${program[@]}"
fi
