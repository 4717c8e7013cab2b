#!/usr/bin/env bash
# The game starts on the intro: the picture is on screen (not a black window) and the run ends with 0.
source "$(dirname "$0")/lib.sh"

./zelvane --frames 60 --fixed-dt 0.033 --screenshot 50:intro.png >out.txt 2>err.txt ||
    fail "exit code $? (stderr: $(cat err.txt))"
picture_shows intro.png
echo "intro shows"
