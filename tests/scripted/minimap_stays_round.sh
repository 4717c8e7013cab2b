#!/bin/bash
# The minimap is a circle on every shape of screen the options offer, also in a level started
# straight from the command line, before any menu was drawn: its rim, read from a screenshot
# of level01's start, is as wide as it is high at 16:9 and at 4:3.
source "$(dirname "$0")/lib.sh"

for size in "1280 720" "640 480"; do
    read -r width height <<< "$size"
    sed "s|<video_mode>[^<]*</video_mode>|<video_mode>$width x $height</video_mode>|" \
        data_DEMO/default/config.xml > config.xml
    grep -q "<video_mode>$width x $height</video_mode>" config.xml || fail "the default config.xml has no video mode to set"
    ./zelvane --profile test --level level01 --frames 6 --fixed-dt 0.1 --screenshot "5:map_$width.png" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run at $width x $height ended with an error"; }
    [ -s "map_$width.png" ] || fail "no screenshot at $width x $height"
    # The rim's cyan pixels in the screen's top right corner, right of the message box and above
    # the CE gauge; their bounding box is the rim's.
    left=$((width * 78 / 100))
    convert "map_$width.png" -crop "$((width - left))x$((height * 30 / 100))+$left+0" +repage \
        -fx "(r < 0.45 && g > 0.55 && b > 0.6 && b - r > 0.3) ? 1 : 0" -colorspace Gray -threshold 50% \
        "rim_$width.png"
    box=$(convert "rim_$width.png" -trim -format "%w %h" info:)
    read -r rim_width rim_height <<< "$box"
    awk -v w="$rim_width" -v h="$rim_height" 'BEGIN { exit !(w > 40 && h > 40 && w <= 1.05 * h && h <= 1.05 * w) }' ||
        fail "the minimap's rim at $width x $height is $rim_width x $rim_height px, not round"
    echo "ok: the minimap's rim at $width x $height is $rim_width x $rim_height px"
done
