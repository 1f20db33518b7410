#!/usr/bin/env bash
# Builds the project under AddressSanitizer and UndefinedBehaviorSanitizer
# (tools/checked-build.sh) and runs every test, and each fuzz target over its
# seeds. Slower than tools/test.sh, and not part of it.
#
#   tools/sanitize.sh [ctest arguments...]     e.g. -R test_framework_barquel
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/checked-build.sh

# A memory error, a leak or undefined behaviour stops the test program with
# a report; a library's code or global present twice in a process too.
export ASAN_OPTIONS="detect_odr_violation=2:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
cd build-checked/build
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 1200 "$@"
