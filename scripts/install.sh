#!/usr/bin/env bash
# Builds the program and installs it for the desktop: the program, its
# translations, the menu entry, the icons and the document types.
# Usage: scripts/install.sh [PREFIX]   (default ~/.local)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-${PREFIX:-$HOME/.local}}
export BUILD_DIR=${BUILD_DIR:-$root/build-release}
"$root/scripts/install-deps.sh"
BUILD_TYPE=${BUILD_TYPE:-Release} "$root/scripts/build.sh"
cmake --install "$BUILD_DIR" --prefix "$prefix"
echo "Installed into $prefix; start it with $prefix/bin/zoruvor or from the desktop's menu."
