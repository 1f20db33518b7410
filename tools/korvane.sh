#!/usr/bin/env bash
# Installs what is missing, builds Korvane and starts it with the given
# arguments. Without arguments, its first run makes the demonstration
# dossier in the user's data folder and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALON_OPTIMIZE=-O2 -DTRALON_DEBUG_INFO=-g1 >/dev/null
cmake --build build -j "$(nproc)" --target korvane
exec build/bin/korvane "$@"
