#!/usr/bin/env bash
# Runs the benchmarks of the data framework on PostgreSQL (the data
# operations and the 50-line invoice save, each beside plain libpq, 1 to
# 8 registers saving tickets at once beside as many plain libpq clients,
# and the sales screen's scan and ticket save beside plain libpq) on a
# throw-away cluster,
# one that syncs its commits with PG_CLUSTER_DURABLE=1. Build first (cmake
# --build build).
set -euo pipefail
cd "$(dirname "$0")/../build"
source ../tools/pg-cluster.sh
bin/bench_data_pg
bin/bench_enregistrement_pg
bin/bench_stations_pg
bin/bench_caisse_vente --pg
