#!/usr/bin/env bash
# Runs the INI probe under Wine in a prefix of the build tree, made on the first run and kept.
# Usage: run-ini-probe.sh WINE64 WORK_DIR PROBE_EXE QUERIES
set -euo pipefail
wine=$1 work=$2 exe=$3 queries=$4

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs them, and they would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wineserver=$(dirname "$wine")/wineserver64
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINESERVER=$wineserver

mkdir -p "$work"
# A prefix whose creation was cut short is made anew.
if [[ ! -f $WINEPREFIX/.ini-ready ]]; then
  rm -rf "$WINEPREFIX"
  if ! "$wine" wineboot --init >"$work/wineboot.log" 2>&1; then
    cat "$work/wineboot.log" >&2
    exit 1
  fi
  "$wineserver" -w
  touch "$WINEPREFIX/.ini-ready"
fi

status=0
"$wine" "$exe" "Z:${queries//\//\\}" || status=$?
"$wineserver" -w
exit $status
