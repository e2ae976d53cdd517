#!/usr/bin/env bash
# Takes the screenshots that the AppStream data shows: tavorin-demo of the build on a virtual X
# server, with the live picture of its virtual microscope and photos in the list, in skin 1 and
# in skin 2. Writes packaging/screenshots/main-window.png and main-window-warm.png; commit them.
# Needs Xvfb, xdotool and ImageMagick's import (scripts/deps/test*.txt list them).
# Usage: screenshots.sh [BUILD]   (BUILD defaults to $TAVORIN_BUILD_DIR, else build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TAVORIN_BUILD_DIR:-$top/build}}
demo=$build/stage/tavorin-demo
out=$top/packaging/screenshots
[[ -x $demo ]] || { echo "screenshots: no $demo; build first" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
program=
trap 'kill $program $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
read -r -t 10 display <&"$displayfd"
export DISPLAY=:$display XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work

main_window() {
    local win
    for _ in $(seq 100); do
        win=$(xdotool search --all --onlyvisible --pid "$program" --name '^Optelia$' | head -1 || true)
        [[ -n $win ]] && { echo "$win"; return; }
        sleep 0.1
    done
    echo "screenshots: the demo's window did not come" >&2
    exit 1
}
quit() {
    xdotool windowfocus --sync "$1" key --clearmodifiers alt+f
    sleep 0.5
    xdotool key --clearmodifiers x
    wait "$program"
}

mkdir -p "$out"
# Skin 1, four photos.
"$demo" >"$work/demo.log" 2>&1 &
program=$!
win=$(main_window)
sleep 2
for _ in 1 2 3 4; do
    xdotool windowfocus --sync "$win" key --clearmodifiers F11
    sleep 1.5
done
import -window "$win" "$out/main-window.png"
quit "$win"

# Skin 2, the same photos restored from their store.
sed -i 's/^Skin=.*/Skin=2/' "$XDG_DATA_HOME/Optelia/settings.ini"
"$demo" >>"$work/demo.log" 2>&1 &
program=$!
win=$(main_window)
sleep 3
import -window "$win" "$out/main-window-warm.png"
quit "$win"
program=
identify "$out"/main-window*.png
