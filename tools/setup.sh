#!/usr/bin/env bash
# Installs, quietly and only when missing, the Debian packages the project builds and runs with.
# Runs as root, or through sudo when available.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config git locales
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n qt6-image-formats-plugins
  libgl-dev libsqlite3-dev sqlite3 libzip-dev libpugixml-dev libicu-dev
  libcurl4-openssl-dev libsodium-dev libgmime-3.0-dev libzint-dev poppler-utils qtkeychain-qt6-dev
  libpq-dev postgresql-15
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openbox
)
# "tools/setup.sh checked": also what the checked builds of tools/sanitize.sh
# and tools/fuzz.sh need (Clang, its sanitizer and libFuzzer run-times).
if [ "${1:-}" = checked ]; then
  packages+=(clang-14 libclang-rt-14-dev python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq >/dev/null
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
