#!/usr/bin/env bash
# Installs what is missing, builds Tessary and starts it with the given
# arguments. Without arguments it opens the demonstration dossier that
# tools/korvane.sh makes at its first run, on this workstation's register
# (the dossier's first register is made when it has none), and starts a sale.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALON_OPTIMIZE=-O2 -DTRALON_DEBUG_INFO=-g1 >/dev/null
cmake --build build -j "$(nproc)" --target tessary
if [ $# -eq 0 ]; then
  demo="${XDG_DATA_HOME:-$HOME/.local/share}/Fenk/Demonstration/Demonstration.fenk"
  if [ ! -f "$demo" ]; then
    echo "tessary: no demonstration dossier yet: start tools/korvane.sh once to make it" >&2
    exit 1
  fi
  set -- "$demo"
fi
exec build/bin/tessary "$@"
