#!/usr/bin/env bash
# Runs the INI probe under Wine in a prefix of the build tree, made on the first run and kept.
# Usage: run-ini-probe.sh WINE64 WORK_DIR PROBE_EXE QUERIES
set -euo pipefail
wine=$1 work=$2 exe=$3 queries=$4

source "$(dirname "$0")/../../support/wine-prefix.sh"
wine_prefix "$wine" "$work"

status=0
"$wine" "$exe" "Z:${queries//\//\\}" || status=$?
"$wineserver" -w
exit $status
