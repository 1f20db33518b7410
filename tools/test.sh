#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Fails on the first failing step or test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# One compile cache for every clone of the project on this machine: paths
# are taken relative to the clone, so a fresh clone reuses what an earlier
# build of the same sources compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

jobs=$(nproc)
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cd build
ctest --output-on-failure -j "$jobs" --timeout 600

# The data framework and business suites a second time, their dossiers on
# PostgreSQL, on a throw-away cluster stopped whatever the outcome.
source ../tools/pg-cluster.sh
TRALON_TEST_ENGINE=postgresql ctest --output-on-failure -j "$jobs" --timeout 600 -L engine
