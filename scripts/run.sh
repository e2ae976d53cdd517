#!/usr/bin/env bash
# Fresh machine to running program: install what is missing, build, start Tavorin.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" $(cd "$top/scripts/deps" && ls build*.txt run*.txt | sed "s/\.txt$//")
"$top/scripts/build.sh" -DTAVORIN_TESTS=OFF -DTAVORIN_BENCH=OFF
exec "${TAVORIN_BUILD_DIR:-$top/build}/stage/tavorin"
