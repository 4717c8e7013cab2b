#!/usr/bin/env bash
# The game starts on the intro: the picture is on screen (not a black window) and the run ends with 0.
source "$(dirname "$0")/lib.sh"

./zelvane --frames 60 --fixed-dt 0.033 --screenshot 50:intro.png >out.txt 2>err.txt ||
    fail "exit code $? (stderr: $(cat err.txt))"
[ -s intro.png ] || fail "no screenshot written"
mean=$(convert intro.png -colorspace Gray -format "%[fx:mean]" info:)
spread=$(convert intro.png -colorspace Gray -format "%[fx:standard_deviation]" info:)
# A black or single-coloured window means the intro picture did not show.
awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(m > 0.05 && s > 0.05) }' ||
    fail "the intro screenshot looks empty (mean $mean, spread $spread)"
echo "intro shows: mean $mean, spread $spread"
