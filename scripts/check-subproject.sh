#!/usr/bin/env bash
# Checks that the project builds inside another CMake project: a three-line
# host project in a temporary folder adds this checkout with add_subdirectory,
# configures and builds the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=$(mktemp -d)
trap 'rm -rf "$host"' EXIT
cat >"$host/CMakeLists.txt" <<HOST
cmake_minimum_required(VERSION 3.16)
project(ZoruvorHost LANGUAGES CXX)
add_subdirectory("$root" zoruvor)
HOST
cmake -S "$host" -B "$host/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$host/build" -j"${ZORUVOR_JOBS:-$(nproc)}" --target zoruvor
test -x "$host/build/zoruvor/bin/zoruvor"
echo "subproject build: passed"
