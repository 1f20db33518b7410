#!/usr/bin/env bash
# Installs what is missing, builds Tessary and starts it with the given
# arguments. Without arguments it opens the demonstration dossier that
# tools/korvane.sh makes at its first run, on this workstation's register
# (the dossier's first register is made when it has none), and starts a sale.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/build-program.sh tessary
if [ $# -eq 0 ]; then
  demo="${XDG_DATA_HOME:-$HOME/.local/share}/Fenk/Demonstration/Demonstration.fenk"
  if [ ! -f "$demo" ]; then
    echo "tessary: no demonstration dossier yet: start tools/korvane.sh once to make it" >&2
    exit 1
  fi
  set -- "$demo"
fi
exec build/bin/tessary "$@"
