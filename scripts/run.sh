#!/usr/bin/env bash
# Fresh machine to running program: install what is missing, build, start Tavorin. Without a
# video capture device it says so and starts tavorin-demo with its virtual microscope instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" $(cd "$top/scripts/deps" && ls build*.txt run*.txt | sed "s/\.txt$//")
"$top/scripts/build.sh" -DTAVORIN_TESTS=OFF -DTAVORIN_BENCH=OFF
stage=${TAVORIN_BUILD_DIR:-$top/build}/stage

# A V4L2 node that captures video; udev tells capture nodes from metadata ones when it runs.
has_camera() {
  local node caps
  for node in /dev/video*; do
    [[ -c $node ]] || continue
    if command -v udevadm >/dev/null 2>&1 &&
      caps=$(udevadm info --query=property --name="$node" 2>/dev/null | grep '^ID_V4L_CAPABILITIES='); then
      [[ $caps == *:capture:* ]] && return 0
    else
      return 0
    fi
  done
  return 1
}

if has_camera; then
  exec "$stage/tavorin"
fi
echo "No camera found: starting tavorin-demo with its virtual microscope."
exec "$stage/tavorin-demo"
