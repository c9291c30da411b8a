#!/usr/bin/env bash
# Collects every interface text of the sources and forms into the .ts files
# (keeping the translations already made), ready for Qt Linguist.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for ts in resources/translations/zoruvor_*.ts; do
  lupdate -I . -no-obsolete -locations none -recursive \
    engine platform app panels collections gallery forms -ts "$ts"
done
