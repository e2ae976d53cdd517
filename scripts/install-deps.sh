#!/usr/bin/env bash
# Installs the Debian packages that the build, the program or the tests need and that are
# missing. Each file in scripts/deps/ lists packages, one a line; "#" starts a comment.
# Usage: install-deps.sh LIST...   (LIST is a file name in scripts/deps/ without ".txt")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

wanted=()
for list in "$@"; do
  while read -r line; do
    line=${line%%#*}
    for pkg in $line; do wanted+=("$pkg"); done
  done < "$here/deps/$list.txt"
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$pkg")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
