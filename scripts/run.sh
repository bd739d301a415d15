#!/usr/bin/env bash
# Installs dependencies, builds, lays out the demo data next to the executable,
# starts the demo document server on the loopback port and runs the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
bin="$build/bin"
"$root/scripts/layout-demo.sh" "$bin"

port=$(grep -oP 'demoServerPort = \K[0-9]+' "$build/generated/buildsettings.h")
"$bin/demoserver" --port "$port" --root "$bin/demo-server" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT

# The category tree file is looked up in the current directory.
cd "$bin"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  ./biuro
else
  echo "No display found: running on a virtual X server (xvfb-run)." >&2
  xvfb-run -a -s "-screen 0 1366x768x24" ./biuro
fi
