#!/usr/bin/env bash
# Builds a ThreadSanitizer build in build-tsan/ and runs the threaded tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build-tsan}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" -DZORUVOR_TSAN=ON -DZORUVOR_BENCH=OFF
cd "$BUILD_DIR"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" ctest --output-on-failure -L engine "$@"
