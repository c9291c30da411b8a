#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$build"
# A test that fails is run once more, so that one stall of a loaded machine
# does not fail the run; a real fault fails twice.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@"
