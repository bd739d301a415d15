#!/usr/bin/env bash
# Installs dependencies, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
# The web view needs a display-less platform and, as root, no sandbox; CTest sets both.
ctest --output-on-failure -j2 --timeout 600
