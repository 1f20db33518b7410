#!/usr/bin/env bash
# Installs what is missing, builds Tessary and starts it with the given
# arguments. Without arguments it opens the dossier opened last, else the
# demonstration dossier, which its first run makes (as Korvane's does), on
# this workstation's register, and starts a sale. A workstation without a
# device configuration gets virtual devices that write to files of the
# user's data folder; a user who cannot write the machine's folder keeps
# the workstation's configuration in the data folder too.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/build-program.sh tessary
if [ -z "${TRALON_COMMON_APPDATA:-}" ] && [ ! -w /var/lib ]; then
  export TRALON_COMMON_APPDATA="${XDG_DATA_HOME:-$HOME/.local/share}/Fenk/Poste"
fi
exec build/bin/tessary "$@"
