#!/usr/bin/env bash
# Runs snapvek.dll under Wine against fake capture filters registered in a Wine prefix of the
# build tree. The prefix is made on the first run and kept for later ones.
# Usage: run-wine-test.sh WINE64 WORK_DIR SNAPVEK_DLL TEST_EXE FILTER_DLL REG_FILE
set -euo pipefail
wine=$1 work=$2 dll=$3 exe=$4 filter=$5 reg=$6

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs them, and they would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(dirname "$wine")/wineserver64
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINESERVER=$wineserver

mkdir -p "$work"
# A prefix whose creation was cut short is made anew.
if [[ ! -f $WINEPREFIX/.snapvek-ready ]]; then
  rm -rf "$WINEPREFIX"
  if ! "$wine" wineboot --init >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log"
    exit 1
  fi
  "$wineserver" -w
  touch "$WINEPREFIX/.snapvek-ready"
fi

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
