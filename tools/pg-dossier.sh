#!/usr/bin/env bash
# Puts a dossier on a PostgreSQL server, for the workstations of a shop:
#
#   tools/pg-dossier.sh SOURCE-DOSSIER-FOLDER NEW-DOSSIER-FOLDER SERVICE SCHEMA
#
# NEW-DOSSIER-FOLDER (which must not exist) gets the dossier's parameter
# file and dictionary, and in its data folder the connection file
# "tralon.pg" naming the libpq service SERVICE (host, port, database, user
# and TLS settings in ~/.pg_service.conf, the password in ~/.pgpass) and
# the schema SCHEMA; every record of the source is then copied into that
# schema and checked (tralon-dbcopy). Open it with
# tools/korvane.sh NEW-DOSSIER-FOLDER/<name>.fenk; the other stations copy
# NEW-DOSSIER-FOLDER (it holds no data) and open it the same way.
set -euo pipefail

fail() {
  echo "pg-dossier: $*" >&2
  exit 2
}
[ $# -eq 4 ] || fail "usage: tools/pg-dossier.sh SOURCE-DOSSIER-FOLDER NEW-DOSSIER-FOLDER SERVICE SCHEMA"
source=$1 target=$2 service=$3 schema=$4
# Both go into the connection file, one line each.
[[ $service =~ ^[A-Za-z0-9_.-]{1,63}$ ]] || fail "service: letters, digits, _ . and -"
[[ $schema =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || fail "schema: lower-case letters, digits and _, 63 at most"
[ -d "$source" ] || fail "no dossier folder $source"
[ ! -e "$target" ] || fail "$target exists: choose a new folder"
copy="$(dirname "$0")/../build/bin/tralon-dbcopy"
[ -x "$copy" ] || fail "build first: cmake --build build --target tralon-dbcopy"

# The data folder: the dossier's one sub-folder holding a dictionary.
mapfile -t found < <(find "$source" -mindepth 2 -maxdepth 2 -name tralon.dic -printf '%h\n')
[ "${#found[@]}" -eq 1 ] || fail "$source is not a dossier folder (one data folder with tralon.dic)"
data=${found[0]#"$source"}

made=0
cleanup() { [ "$made" -eq 1 ] || rm -rf -- "$target"; }
trap cleanup EXIT
mkdir -p -- "$target"
# The dossier without its database and lock files.
tar -C "$source" --exclude='./*/tralon.db*' --exclude='*.lck' -cf - . | tar -C "$target" -xf -
printf 'service = %s\nschema = %s\n' "$service" "$schema" >"$target$data/tralon.pg"
"$copy" "$source$data" "$target$data"
made=1
echo "Open it with: tools/korvane.sh $(printf '%q' "$target")/$(basename -- "$(ls -- "$target"/*.fenk | head -n 1)")"
