#!/usr/bin/env bash
# Installs what is missing, builds Korvane and starts it with the given
# arguments. Without arguments, its first run makes the demonstration
# dossier in the user's data folder and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/build-program.sh korvane
exec build/bin/korvane "$@"
