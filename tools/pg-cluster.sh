# Sourced: starts a throw-away PostgreSQL cluster in a temporary folder,
# reached through its unix socket only (no TCP), and points libpq's
# environment at it (PGHOST, PGUSER, PGDATABASE); the cluster is stopped
# and its folder removed when the sourcing shell exits, whatever the
# outcome. The server refuses to run as root: under root it runs as the
# system's "postgres" user, which the server package creates. It holds
# nothing worth keeping: no syncs, unless PG_CLUSTER_DURABLE=1 asks for a
# server that syncs every commit as a shop's would (for timings).
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$pg_bin" ]; then
  echo "pg-cluster: no PostgreSQL server installed (tools/setup.sh installs it)" >&2
  exit 1
fi
pg_tmp=$(mktemp -d "${TMPDIR:-/tmp}/tralon-pg-XXXXXX")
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
"${pg_as[@]}" "$pg_bin/pg_ctl" -D "$pg_tmp/data" -l "$pg_tmp/server.log" -w start -o \
  "-c listen_addresses='' -c unix_socket_directories='$pg_tmp' $pg_sync -c max_connections=300" >/dev/null
export PGHOST="$pg_tmp" PGUSER=tralon PGDATABASE=tralon
"$pg_bin/createdb" tralon
