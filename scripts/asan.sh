#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
# and runs the whole test suite; the first report ends the test that made it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build-asan}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DZORUVOR_ASAN=ON -DZORUVOR_BENCH=OFF
cd "$BUILD_DIR"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
ctest --output-on-failure -j"${ZORUVOR_JOBS:-$(nproc)}" --repeat until-pass:2 "$@"
