#!/usr/bin/env bash
# Renders every model (and each animation at four times) to PNG, then lays each model's
# pictures out as one labelled sheet per model. Usage: gallery.sh <build dir> [output dir]
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/gallery}
mkdir -p "$out/frames"
. "$(dirname "$0")/../common/display.sh" 58
cd "$build/game"
rm -f "$out"/frames/*.png
"$build/tools/gallery/zelvane_gallery" "$out/frames"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if command -v montage >/dev/null && [ -f "$font" ]; then
    for still in "$out"/frames/*.png; do
        case "$still" in *__*) continue ;; esac
        model=$(basename "$still" .png)
        frames=$(ls "$out/frames/${model}__"*.png 2>/dev/null || true)
        montage -label '%t' -font "$font" -pointsize 14 -geometry 240x240+4+4 -tile 4x -background '#202428' -fill '#d0d8e0' \
            "$still" $frames "$out/$model.png"
    done
fi
echo "gallery: pictures in $out"
