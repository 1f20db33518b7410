#!/usr/bin/env bash
# Builds the checked build of tools/sanitize.sh and tools/fuzz.sh in
# build-checked/: Clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer,
# the fuzz targets as libFuzzer programs, every library instrumented for them.
#
# Clang has no Windows-1252 execution character set, so it compiles a copy of
# the sources (build-checked/src) whose narrow literals are escaped to their
# Windows-1252 bytes (tools/escape-literals.py): the same bytes as GCC's.
#
#   tools/checked-build.sh [target...]   (every target when none is named)
#
# TRALON_CHECKED_OPTIMIZE: the optimisation, -O2 unless told (tools/test.sh
# builds the fuzz targets with -O0); TRALON_CCACHE=OFF: no compile cache;
# TRALON_LIBRARY_UNITY: the libraries' batches (8 unless told, see
# tralon_unity in cmake/Tralon.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh checked

export CCACHE_BASEDIR="$PWD/build-checked/src"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

# The build runs its own tools (strc, dicc), checked too.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

python3 tools/escape-literals.py build-checked/src
CC=clang-14 CXX=clang++-14 cmake -G Ninja -S build-checked/src -B build-checked/build \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRALON_ESCAPED_LITERALS=ON -DTRALON_SANITIZE=ON -DTRALON_FUZZ=ON \
  -DTRALON_BENCHMARKS=OFF -DTRALON_OPTIMIZE="${TRALON_CHECKED_OPTIMIZE:--O2}" -DTRALON_CCACHE="${TRALON_CCACHE:-ON}" \
  -DTRALON_LIBRARY_UNITY="${TRALON_LIBRARY_UNITY:-8}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build-checked/build -j "${JOBS:-$(nproc)}" "${targets[@]}"
