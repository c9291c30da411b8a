#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# A test that fails is run once more, alone, so that one stall of a loaded
# machine does not fail the run; a real fault fails twice. A test that only
# passed the second time is named at the end: intermittent failures are
# faults to look into, not to pass silently.
if ctest --output-on-failure -j"$(nproc)" "$@"; then
  exit 0
fi
failed=$(sed -n 's/^[0-9]*://p' Testing/Temporary/LastTestsFailed.log | tr '\n' ' ')
echo "Running the failed tests once more: $failed"
ctest --output-on-failure --rerun-failed "$@"
echo "INTERMITTENT: these tests failed once and passed when run again: $failed"
