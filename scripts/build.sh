#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Arguments go to the
# configure step. ZORUVOR_JOBS limits the parallel compile jobs (default:
# all processors); ZORUVOR_TARGET builds one target instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=${ZORUVOR_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
if [ -n "${ZORUVOR_TARGET:-}" ]; then
  cmake --build "$build" -j"$jobs" --target "$ZORUVOR_TARGET"
else
  cmake --build "$build" -j"$jobs"
fi
