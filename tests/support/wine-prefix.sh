# Sourced by the scripts that run Windows programs under Wine. wine_prefix WINE64 WORK_DIR sets
# the environment for a 64-bit prefix in WORK_DIR/prefix of the build tree and makes the prefix
# on the first run; later runs keep it. Afterwards $wineserver names the matching wineserver.
wine_prefix() {
  local wine=$1 work=$2
  export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko installers: nothing here needs them, and they would ask.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY WAYLAND_DISPLAY
  wineserver=$(dirname "$wine")/wineserver64
  [[ -x $wineserver ]] || wineserver=$(command -v wineserver)
  export WINESERVER=$wineserver

  mkdir -p "$work"
  # A prefix whose creation was cut short is made anew.
  if [[ ! -f $WINEPREFIX/.prefix-ready ]]; then
    rm -rf "$WINEPREFIX"
    if ! "$wine" wineboot --init >"$work/wineboot.log" 2>&1; then
      cat "$work/wineboot.log" >&2
      return 1
    fi
    "$wineserver" -w
    touch "$WINEPREFIX/.prefix-ready"
  fi
}
