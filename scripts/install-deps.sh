#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (idempotent).
set -euo pipefail
packages=(g++ make cmake ninja-build pkg-config qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite
          libsqlite3-dev sqlite3 qt6-translations-l10n libssl-dev libcurl4-openssl-dev libbenchmark-dev
          xvfb xauth python3 curl fonts-dejavu-core
          libpoppler-cpp-dev libzip-dev qt6-pdf-dev poppler-utils unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
