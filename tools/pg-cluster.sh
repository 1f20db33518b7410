# Sourced: starts a throw-away PostgreSQL cluster in a temporary folder,
# reached through its unix socket only (no TCP), and points libpq's
# environment at it (PGHOST, PGUSER, PGDATABASE); the cluster is stopped
# and its folder removed when the sourcing shell exits, whatever the
# outcome. The server refuses to run as root: under root it runs as the
# system's "postgres" user, which the server package creates. It holds
# nothing worth keeping: no syncs, unless PG_CLUSTER_DURABLE=1 asks for a
# server that syncs every commit as a shop's would (for timings).
#
# The cluster lives in memory, in a folder of PG_CLUSTER_MEMORY (/dev/shm
# unless told) when that is a tmpfs with 2 GiB free, else under TMPDIR:
# each test dossier on the server is a database of its own, a thousand
# files made and removed, and on a disk's file system the server spends
# two fifths of its time on them. A cluster that syncs stays on the disk.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pg_bin" ]; then
  echo "pg-cluster: no PostgreSQL server installed (tools/setup.sh installs it)" >&2
  exit 1
fi
pg_parent=${TMPDIR:-/tmp}
pg_memory=${PG_CLUSTER_MEMORY:-/dev/shm}
if [ "${PG_CLUSTER_DURABLE:-0}" != 1 ] && [ "$(stat -f -c %T "$pg_memory" 2>/dev/null)" = tmpfs ]; then
  pg_free_kb=$(df -Pk "$pg_memory" 2>/dev/null | awk 'NR == 2 { print $4 }')
  [ "${pg_free_kb:-0}" -gt $((2 * 1024 * 1024)) ] && pg_parent=$pg_memory
fi
pg_tmp=$(mktemp -d "$pg_parent/tralon-pg-XXXXXX")
pg_as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$pg_tmp"
  pg_as=(runuser -u postgres --)
fi
pg_stop() {
  "${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_tmp/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_tmp"
}
trap pg_stop EXIT
pg_sync="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
if [ "${PG_CLUSTER_DURABLE:-0}" = 1 ]; then
  pg_sync="-c fsync=on -c synchronous_commit=on -c full_page_writes=on"
fi
"${pg_as[@]}" "$pg_bin/initdb" -D "$pg_tmp/data" -U tralon --auth=trust -E UTF8 --locale=C >/dev/null
# A dossier is made in one transaction that locks each of its thousand
# relations to its end, in the server's shared lock table; the suite's
# programs make their dossiers' templates side by side, many at once on a
# machine of many cores, and the table the defaults give (64 locks for
# each connection) ran out under them.
"${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_tmp/data" -l "$pg_tmp/server.log" -w start -o \
  "-c listen_addresses='' -c unix_socket_directories='$pg_tmp' $pg_sync -c max_connections=300 -c max_locks_per_transaction=256" >/dev/null
export PGHOST="$pg_tmp" PGUSER=tralon PGDATABASE=tralon
"$pg_bin/createdb" tralon
