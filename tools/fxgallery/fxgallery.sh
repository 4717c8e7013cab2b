#!/usr/bin/env bash
# Plays every special effect and renders it at a few moments, then lays each effect's
# pictures out as one labelled sheet. Usage: fxgallery.sh <build dir> [output dir] [effect...]
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/fxgallery}
shift $(( $# >= 2 ? 2 : 1 ))
mkdir -p "$out/frames"
. "$(dirname "$0")/../common/display.sh" 59
cd "$build/game"
rm -f "$out"/frames/*.png
"$build/tools/fxgallery/zelvane_fxgallery" "$out/frames" "$@"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if command -v montage >/dev/null && [ -f "$font" ]; then
    for first in "$out"/frames/*__0.png; do
        effect=$(basename "$first" __0.png)
        montage -label '%t' -font "$font" -pointsize 14 -geometry 320x240+4+4 -tile 4x -background '#202428' \
            -fill '#d0d8e0' "$out/frames/${effect}__"*.png "$out/$effect.png"
    done
fi
echo "fxgallery: pictures in $out"
