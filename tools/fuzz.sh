#!/usr/bin/env bash
# Runs each fuzz target (tests/fuzz) of the checked build (tools/checked-build.sh)
# for a set time, starting from its seeds. What a target finds (a crash, a
# leak, a time-out, a slow input) is written to build-checked/fuzz/<target>/, with the log
# of the run; the inputs it gathered stay in build-checked/fuzz/<target>/corpus
# for the next run.
#
#   tools/fuzz.sh [seconds per target, default 60] [target...]
#   tools/fuzz.sh seeds [target...]   each target over its seeds alone, once:
#                                     the same runs every time (tools/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
if [ "$seconds" = seeds ]; then
  limit=(-runs=0)
else
  limit=(-max_total_time="$seconds")
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target the build declares.
  mapfile -t targets < <(grep -o 'tralon_fuzz_target(fuzz_[a-z0-9_]*' tests/fuzz/CMakeLists.txt | sed 's/.*(//')
fi

bash tools/checked-build.sh "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bin=build-checked/build/bin
found=()
for target in "${targets[@]}"; do
  out="build-checked/fuzz/$target"
  mkdir -p "$out/corpus"
  seeds=("tests/fuzz/seeds/$target")
  case "$target" in
    fuzz_dicc) seeds+=(tests/fixtures/dictionary) ;;
    fuzz_register_export) seeds+=(tests/fixtures/bo2fo) ;;
    fuzz_dictionary) mkdir -p "$out/compiled" && cp build-checked/build/tests/test.dic "$out/compiled/" && seeds+=("$out/compiled") ;;
  esac
  [ -d "${seeds[0]}" ] || seeds=("${seeds[@]:1}")
  # What earlier runs gathered goes with a timed run alone.
  [ "$seconds" = seeds ] || seeds=("$out/corpus" "${seeds[@]}")
  echo "fuzz: $target ${limit[0]}"
  # An input read for more than 10 seconds is a fault; one read for more
  # than 2 seconds is kept as a slow-unit-* file.
  if "$bin/$target" "${limit[@]}" -timeout=10 -report_slow_units=2 -rss_limit_mb=2048 \
      -close_fd_mask=3 -artifact_prefix="$out/" "${seeds[@]}" >"$out/log.txt" 2>&1; then
    tail -n 1 "$out/log.txt"
    ls "$out" | grep '^slow-unit-' | sed "s|^|fuzz: $target slow input $out/|" || true
  else
    echo "fuzz: $target found a fault, see $out/log.txt"
    grep -m 1 -E "ERROR|runtime error|SUMMARY" "$out/log.txt" || true
    found+=("$target")
  fi
done
if [ ${#found[@]} -ne 0 ]; then
  echo "fuzz: faults found by ${found[*]}"
  exit 1
fi
