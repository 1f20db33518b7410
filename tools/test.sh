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
# PostgreSQL: a throw-away cluster in a temporary folder, reached through
# its unix socket only (no TCP), stopped and removed at the end whatever the
# outcome. The server refuses to run as root: under root it runs as the
# system's "postgres" user, which the server package creates.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
pg_tmp=$(mktemp -d /tmp/tralon-pg-XXXXXX)
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pg_tmp"
  as_server=(runuser -u postgres --)
fi
stop_cluster() {
  "${as_server[@]}" "$pg_bin/pg_ctl" -D "$pg_tmp/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_tmp"
}
trap stop_cluster EXIT
"${as_server[@]}" "$pg_bin/initdb" -D "$pg_tmp/data" -U tralon --auth=trust -E UTF8 --locale=C >/dev/null
# A cluster that holds nothing worth keeping: no syncs.
"${as_server[@]}" "$pg_bin/pg_ctl" -D "$pg_tmp/data" -l "$pg_tmp/server.log" -w start -o \
  "-c listen_addresses='' -c unix_socket_directories='$pg_tmp' -c fsync=off -c synchronous_commit=off \
   -c full_page_writes=off -c max_connections=300" >/dev/null
export PGHOST="$pg_tmp" PGUSER=tralon PGDATABASE=tralon
"$pg_bin/createdb" tralon
TRALON_TEST_ENGINE=postgresql ctest --output-on-failure -j "$jobs" --timeout 600 -L engine
