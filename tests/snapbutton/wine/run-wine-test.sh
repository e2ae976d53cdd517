#!/usr/bin/env bash
# Runs snapvek.dll under Wine against fake capture filters registered in a Wine prefix of the
# build tree. The prefix is made on the first run and kept for later ones.
# Usage: run-wine-test.sh WINE64 WORK_DIR SNAPVEK_DLL TEST_EXE FILTER_DLL REG_FILE
set -euo pipefail
wine=$1 work=$2 dll=$3 exe=$4 filter=$5 reg=$6

source "$(dirname "$0")/../../support/wine-prefix.sh"
wine_prefix "$wine" "$work"

folder=$WINEPREFIX/drive_c/snapvek
mkdir -p "$folder"
cp "$dll" "$exe" "$filter" "$reg" "$folder/"
cd "$folder"
"$wine" regedit /S "$(basename "$reg")"

# A press latched in the chip before the library opens it, scripted from the Unix side.
export SNAPVEK_TEST_REGISTER12=0x61
status=0
"$wine" "$(basename "$exe")" || status=$?
"$wineserver" -w
exit $status
