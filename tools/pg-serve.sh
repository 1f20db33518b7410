#!/usr/bin/env bash
# Serves a shop's dossiers to its network from a PostgreSQL cluster made and
# run as the current user (never root):
#
#   tools/pg-serve.sh CLUSTER-FOLDER LISTEN-ADDRESS SHOP-NETWORK SHOP-ROLE [PORT]
#
# The first run makes the cluster in CLUSTER-FOLDER (local connections by
# peer authentication only) with a self-signed TLS certificate for
# LISTEN-ADDRESS. Each run adds the shop SHOP-ROLE: a role of that name
# and a database of that name which only it may reach, from the stations of
# SHOP-NETWORK (a CIDR such as 192.168.1.0/24), over TLS only, by password
# (scram-sha-256); then it starts the server (or makes it read its rules
# again). No password is written anywhere: set the role's once with the
# command printed at the end. Every other connection is refused.
set -euo pipefail

usage() {
  echo "usage: tools/pg-serve.sh CLUSTER-FOLDER LISTEN-ADDRESS SHOP-NETWORK SHOP-ROLE [PORT]" >&2
  exit 2
}
fail() {
  echo "pg-serve: $*" >&2
  exit 2
}
[ $# -ge 4 ] && [ $# -le 5 ] || usage
cluster=$1 address=$2 network=$3 role=$4 port=${5:-5432}
# Every value below reaches a configuration file or SQL: only plain forms.
[[ $address =~ ^[A-Za-z0-9.:-]{1,253}$ ]] || fail "listen address: a host name or an IP address"
[[ $network =~ ^[0-9A-Fa-f.:]{2,39}/[0-9]{1,3}$ ]] || fail "shop network: an address and a prefix length (192.168.1.0/24)"
[[ $role =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || fail "role: lower-case letters, digits and _, 63 at most"
[[ $port =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || fail "port: 1 to 65535"
[ "$(id -u)" -ne 0 ] || fail "run it as the user who owns the cluster, not as root"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$pg_bin" ] || fail "no PostgreSQL server installed (tools/setup.sh installs it)"

mkdir -p -- "$cluster"
cluster=$(cd -- "$cluster" && pwd)
data="$cluster/data"
socket="$cluster/socket"
mkdir -p -- "$socket"
chmod 700 -- "$cluster"
if [ ! -s "$data/PG_VERSION" ]; then
  "$pg_bin/initdb" -D "$data" -U "$(id -un)" --auth-local=peer --auth-host=reject -E UTF8 --locale=C >/dev/null
  openssl req -new -x509 -days 3650 -nodes -subj "/CN=$address" -keyout "$data/server.key" \
    -out "$data/server.crt" 2>/dev/null
  chmod 600 -- "$data/server.key"
  echo "include_if_exists = 'tralon.conf'" >>"$data/postgresql.conf"
fi

# The shops served, one line each: role and network.
shops="$cluster/shops"
touch -- "$shops"
grep -qxF -- "$role $network" "$shops" || echo "$role $network" >>"$shops"
{
  echo "# Written by tools/pg-serve.sh from $shops: edit that file, then run the script again."
  echo "local all all peer"
  while read -r shop from; do
    echo "hostssl $shop $shop $from scram-sha-256"
  done <"$shops"
} >"$data/pg_hba.conf.new"
mv -- "$data/pg_hba.conf.new" "$data/pg_hba.conf"
cat >"$data/tralon.conf" <<EOF
listen_addresses = '$address'
port = $port
unix_socket_directories = '$socket'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
password_encryption = 'scram-sha-256'
EOF

if "$pg_bin/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  "$pg_bin/pg_ctl" -D "$data" reload >/dev/null
else
  "$pg_bin/pg_ctl" -D "$data" -l "$cluster/server.log" -w start >/dev/null
fi

# The shop's role and database; only the role may connect to it.
psql -X -q -v ON_ERROR_STOP=1 -h "$socket" -p "$port" -d postgres -v role="$role" <<'SQL'
SELECT format('CREATE ROLE %I LOGIN', :'role') WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'role') \gexec
SELECT format('CREATE DATABASE %I OWNER %I', :'role', :'role')
 WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'role') \gexec
SELECT format('REVOKE ALL ON DATABASE %I FROM PUBLIC', :'role') \gexec
SQL

echo "Serving database \"$role\" to $network on $address:$port (TLS, role \"$role\")."
echo "Set or change the role's password:"
printf '  psql -h %q -p %q -d postgres -c %q\n' "$socket" "$port" "\\password $role"
echo "The stations check the server's certificate: $data/server.crt"
