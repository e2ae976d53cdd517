#!/usr/bin/env bash
# Every screenshot the AppStream data names is in the repository, at the size the data says.
# Usage: screenshots-test.sh METAINFO FOLDER
set -euo pipefail
metainfo=$1
folder=$2
count=0
while read -r width height url; do
    file=$folder/$(basename "$url")
    [[ -f $file ]] || { echo "screenshots: $url has no $file" >&2; exit 1; }
    size=$(identify -format '%w %h' "$file")
    [[ $size == "$width $height" ]] || {
        echo "screenshots: $file is $size, the data says $width $height" >&2
        exit 1
    }
    count=$((count + 1))
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' \
    "$metainfo")
((count > 0)) || { echo "screenshots: $metainfo names no screenshot" >&2; exit 1; }
echo "screenshots: $count found at their sizes"
