#!/bin/sh
# Runs one test program headless with a home and XDG folders of its own, so
# that no test reads or writes the user's settings and data files.
set -e
dir=$(mktemp -d "${TMPDIR:-/tmp}/zoruvor-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/config" "$dir/data" "$dir/runtime" "$dir/cache"
chmod 700 "$dir/runtime"
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
       XDG_RUNTIME_DIR="$dir/runtime" XDG_CACHE_HOME="$dir/cache"
export QT_QPA_PLATFORM=offscreen
"$@"
