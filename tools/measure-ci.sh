#!/usr/bin/env bash
# Measures the test command as CI runs it on a small machine: a fresh clone
# of a commit (HEAD by default), an empty compile cache, pinned to two cores
# (CORES, "0,1" by default). Prints each phase's wall and CPU time, then the
# throw-away PostgreSQL cluster's largest size and file count, sampled every
# 10 s. Everything it makes is under one temporary folder, removed at the end.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
rev=$(git -C "$src" rev-parse "${1:-HEAD}")
cores=${CORES:-0,1}
work=$(mktemp -d "${TMPDIR:-/tmp}/tralon-measure-XXXXXX")
# The PostgreSQL cluster's folder in memory, where tools/pg-cluster.sh
# makes it when /dev/shm has room: a folder of this run's own there.
memory=$(mktemp -d /dev/shm/tralon-measure-XXXXXX 2>/dev/null) || memory=$work/tmp
trap 'kill "$sampler" 2>/dev/null || true; rm -rf "$work" "$memory"' EXIT
git clone -q "$src" "$work/tralon"
git -C "$work/tralon" checkout -q "$rev"
mkdir "$work/tmp" "$work/ccache"
chmod 755 "$work" "$memory"
[ "$(id -u)" -eq 0 ] && chmod 1777 "$work/tmp"

# The cluster's folder is the only tralon-pg-* folder under this run's TMPDIR
# or its folder in memory.
(
  max_kb=0 max_files=0
  while sleep 10; do
    for d in "$work"/tmp/tralon-pg-*/data "$memory"/tralon-pg-*/data; do
      [ -d "$d" ] || continue
      kb=$(du -sk "$d" 2>/dev/null | cut -f1) || kb=0
      files=$(du -s --inodes "$d" 2>/dev/null | cut -f1) || files=0
      [ "${kb:-0}" -gt "$max_kb" ] && max_kb=$kb
      [ "${files:-0}" -gt "$max_files" ] && max_files=$files
      echo "$max_kb $max_files" >"$work/cluster-max"
    done
  done
) &
sampler=$!

start=$(date +%s)
status=0
(cd "$work/tralon" && TMPDIR="$work/tmp" PG_CLUSTER_MEMORY="$memory" CCACHE_DIR="$work/ccache" CI=true \
  taskset -c "$cores" bash tools/test.sh) >"$work/log" 2>&1 || status=$?
end=$(date +%s)
kill "$sampler" 2>/dev/null || true
grep -E '^phase |tests passed|tests failed|^test cases run|^cluster left' "$work/log" || true
[ "$status" -eq 0 ] || tail -n 60 "$work/log"
read -r kb files <"$work/cluster-max" 2>/dev/null || { kb=0; files=0; }
echo "commit $rev on cores $cores: $((end - start)) s in all, exit $status"
echo "cluster at most $((kb / 1024)) MiB in $files files"
cp "$work/log" "${MEASURE_LOG:-/dev/null}" 2>/dev/null || true
exit "$status"
