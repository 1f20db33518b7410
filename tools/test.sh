#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Fails on the first failing step or test.
set -euo pipefail
cd "$(dirname "$0")/.."

# One compile cache for every clone of the project on this machine: paths
# are taken relative to the clone, so a fresh clone reuses what an earlier
# build of the same sources compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# A CI machine whose cache holds nothing yet builds without it: a cache that
# can serve nothing only costs its look-ups and stores.
if [ "${CI:-}" = true ] && [ -z "$(find "$CCACHE_DIR" -type f -print -quit 2>/dev/null)" ]; then
  export TRALON_CCACHE=OFF
fi
# The tests run on code optimised less than the programs built for use
# (-O2): -Og compiles in two thirds of the time, and the checked build of
# the fuzz targets (tools/fuzz.sh), which runs each target over its seeds
# alone, in -O0 in two thirds of the time of -O2. The test programs' own
# code, mostly calls into the libraries and assertions, is not optimised
# (TRALON_TEST_OPTIMIZE): it compiles in a sixth less time, and the tests
# take a twentieth more CPU. Without debug information
# (no test reads it), each file compiles in a tenth less time.
export TRALON_CHECKED_OPTIMIZE=-O0

# Each phase prints its wall and CPU time (the CPU of the processes it ran).
phase_start() { phase_name=$1; phase_t0=$(date +%s.%N); phase_cpu0=$(children_cpu); }
phase_end() {
  local t1 cpu1
  t1=$(date +%s.%N); cpu1=$(children_cpu)
  awk -v n="$phase_name" -v w="$t1 - $phase_t0" -v c="$cpu1 $phase_cpu0" 'BEGIN {
    split(w, a, " - "); split(c, b, " ");
    printf "phase %s: %.0f s wall, %.0f s CPU\n", n, a[1] - a[2], b[1] - b[2] }'
}
# User and system seconds of every finished child of this shell (and theirs),
# or of the shell whose process id is given.
# The test cases the test programs ran, from the results each process
# wrote (test-results/*.xml), emptied before each phase.
count_tests() {
  { cat test-results/*.xml 2>/dev/null || true; } | awk -v n="$1" '
    /<testsuites / { if (match($0, /tests="[0-9]+"/)) t += substr($0, RSTART + 7, RLENGTH - 8) }
    /<skipped/ { s++ }
    END { printf "test cases run on %s: %d (%d skipped)\n", n, t, s }'
}
children_cpu() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); printf "%.2f", ($14 + $15) / hz }' "/proc/${1:-$$}/stat"
}

phase_start setup
bash tools/setup.sh
phase_end

# Every include runs down the layers of the code.
bash tools/check-layers.sh

jobs=$(nproc)
phase_start build
# Each library and each test program compiles as one batch (see
# tralon_unity in cmake/Tralon.cmake): the fewest header parses, and a new
# file whose helpers clash with another file's fails here whatever the
# batches of a developer's build. A test program's files share most of
# their headers and templates: one batch compiles them in three fifths of
# the CPU of batches of eight.
export TRALON_LIBRARY_UNITY=ALL
# Each test program runs its tests in processes of about 25 tests (see
# tralon_test in cmake/Tralon.cmake): a process's start, its Qt and its
# dossier templates are paid once for them, not once per test.
# Each compile collects its garbage only once it holds 1 GB
# (TRALON_COMPILER_HEAP; GCC's own threshold is 128 MB): a batch of a
# library or a test program peaks at 0.7 to 1.4 GB, and collecting less
# often took a tenth less of the compiler's time (management_app's batch
# 27.3 s user against 24.4 s, test_business_documents' 20.6 against 19.2,
# medians of three and four runs alternated on loaded cores), for an
# eighth to a sixth more memory at the peak (1.21 GB against 1.43 GB,
# 1.11 against 1.25): with one compile a core.
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALON_OPTIMIZE=-Og -DTRALON_TEST_OPTIMIZE=-O0 \
  -DTRALON_DEBUG_INFO=-g0 -DTRALON_LIBRARY_UNITY=$TRALON_LIBRARY_UNITY -DTRALON_TEST_UNITY=ALL -DTRALON_CCACHE="${TRALON_CCACHE:-ON}" \
  -DTRALON_TESTS_PER_PROCESS=25 -DTRALON_COMPILER_HEAP=1048576 >/dev/null
cmake --build build -j "$jobs"
phase_end
cd build
# The window walks and the tests at a real screen run on X servers of
# 1366x768 and 1024x768; without them they fail, naming what is missing,
# rather than skip (tests/fixtures/XScreen.h).
source ../tools/x-screens.sh
for x_size in 1366x768 1024x768 1366x768_2 1024x768_2; do
  x_variable=TRALON_X_$x_size
  if [ -z "${!x_variable:-}" ]; then
    echo "test: no X server of $x_size ($x_variable unset): see tools/x-screens.sh" >&2
    exit 1
  fi
done
export TRALON_SCREENS_REQUIRED=true
# The test processes take a core each, as many at once as there are cores
# (their slot of "cpu", see _tralon_test_shards in cmake/Tralon.cmake); the
# tests at a real screen, which wait on the X server and the window manager
# most of their time, run beside them, one on each of the four screens.
test_cpus=$PWD/test-cpus.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' "$jobs" >"$test_cpus"
test_jobs=$((jobs + 4))
# A test that fails once fails the run: none is run again. A test that
# hangs prints its threads' stacks and stops (tests/fixtures/TestWatchdog.cpp).
phase_start sqlite
rm -rf test-results
# The tests' dossiers are thrown away: their files are not synced to the
# disk (eatmydata turns fsync into nothing), as the PostgreSQL cluster
# below runs without syncs. A test that waited on the disk for each commit
# spent a third of its time there.
eatmydata ctest --output-on-failure -j "$test_jobs" --resource-spec-file "$test_cpus" --timeout 600
phase_end
count_tests SQLite
x_stop

# The checked build of the fuzz targets alone (Clang, the sanitizers,
# libFuzzer), each target run over its seeds: so that neither the build nor
# a reader breaks unseen. The seeds alone, the same inputs every run.
# It runs beside the PostgreSQL suite below, its output printed once it
# ends: each leaves a part of the cores idle (the checked build where its
# libraries wait on one another and at its end, the targets' runs one at a
# time, the suite where its tests wait on the server), and the other fills
# it. On two cores shared with other work the two ended in 700 s side by
# side, in 834 s one after the other; on two cores of their own each kept
# them nine tenths busy, and the two side by side gain at most the last
# tenth.
phase_start "fuzz and postgresql"
fuzz_log=$PWD/fuzz.log
# In a process group of its own (job control on for its start), so that a
# failure of the suite below, which ends this script, ends it and what it
# runs too.
set -m
(
  t0=$(date +%s.%N)
  fuzz_shell=$BASHPID
  status=0
  JOBS="$jobs" bash ../tools/fuzz.sh seeds || status=$?
  awk -v w="$(date +%s.%N) - $t0" -v c="$(children_cpu "$fuzz_shell")" 'BEGIN {
    split(w, a, " - "); printf "phase fuzz: %.0f s wall, %.0f s CPU\n", a[1] - a[2], c }'
  exit "$status"
) >"$fuzz_log" 2>&1 &
fuzz_pid=$!
set +m
stop_fuzz() { kill -- "-$fuzz_pid" 2>/dev/null || true; }
trap stop_fuzz EXIT

# The data framework and business suites a second time, their dossiers on
# PostgreSQL, on a throw-away cluster stopped whatever the outcome.
pg_t0=$(date +%s.%N)
source ../tools/pg-cluster.sh
trap 'stop_fuzz; pg_stop' EXIT
rm -rf test-results
# Two test processes a core: a test on the server waits on it for most of
# its time (it runs a third of it), and the server's own work does not
# fill the rest. On 4 cores the suite ends in two thirds of the time it
# takes with one process a core, for the same CPU.
pg_cpus=$PWD/test-cpus-postgresql.json
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpu": [{"id": "0", "slots": %d}]}]}\n' $((2 * jobs)) >"$pg_cpus"
pg_status=0
TRALON_TEST_ENGINE=postgresql eatmydata ctest --output-on-failure -j $((2 * jobs)) --resource-spec-file "$pg_cpus" --timeout 600 -L engine || pg_status=$?
count_tests PostgreSQL
# Each test drops what its dossiers made on the server: what is left is the
# cluster's own and the templates of the dossiers.
echo "cluster left: $(du -sk "$pg_tmp/data" | cut -f1) kB, $(du -s --inodes "$pg_tmp/data" | cut -f1) files"
pg_stop
trap stop_fuzz EXIT
awk -v w="$(date +%s.%N) - $pg_t0" 'BEGIN { split(w, a, " - "); printf "phase postgresql: %.0f s wall\n", a[1] - a[2] }'

fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
trap - EXIT
cat "$fuzz_log"
phase_end
[ "$pg_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ]
