#!/usr/bin/env bash
# Installs, quietly and only when missing, the Debian packages the project builds and runs with.
# Runs as root, or through sudo when available.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache lld pkg-config git locales
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n qt6-image-formats-plugins
  # The sounds of the program's events.
  qt6-multimedia-dev
  libgl-dev libsqlite3-dev sqlite3 libzip-dev libpugixml-dev libicu-dev
  libcups2-dev libcurl4-openssl-dev libsodium-dev libgmime-3.0-dev libzint-dev poppler-utils qtkeychain-qt6-dev
  # The XML checker the tests read the device configuration with, and the
  # schema validator the tests check the SEPA bank files with.
  libxml2-utils libxml2-dev
  # The desktop's file associations: the program that opens an exported
  # spreadsheet file.
  xdg-utils
  libpq-dev postgresql-15
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth openbox eatmydata
  # The tests at a real screen: their clicks and keys through the X
  # server's XTest extension, and the keyboard layouts they type in.
  libxtst-dev x11-xkb-utils
  # The narrow sans-serif of the touch keys' default font.
  fonts-liberation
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

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  elif [ ${#missing[@]} -gt 0 ]; then
    echo "setup: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
  fi
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq >/dev/null
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The C library's French locale, which the tests of texts in the process
# locale use: generated when missing.
if ! locale -a 2>/dev/null | grep -qix 'fr_FR\.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ] || [ ${#as_root[@]} -gt 0 ]; then
    echo "setup: generating the fr_FR.UTF-8 locale"
    "${as_root[@]}" sed -i 's/^# *\(fr_FR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^fr_FR\.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
  else
    echo "setup: the fr_FR.UTF-8 locale is missing and neither root nor sudo" >&2
  fi
fi
