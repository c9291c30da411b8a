#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests) and starts it
# with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
ZORUVOR_TARGET=zoruvor "$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/zoruvor" "$@"
