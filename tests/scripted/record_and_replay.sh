#!/usr/bin/env bash
# --record writes what the player does in the --input format, frame by frame, and replaying
# the recording with the same fixed step ends in the same state: a walk in level01 past a
# soldier placed in view (walk, turn, change weapons, quick save) is recorded, played again
# from the recording alone on a fresh profile, and the two quick saves are compared property
# by property. The run fires no shot: two runs of the same shots do not yet end the same.
source "$(dirname "$0")/lib.sh"
small_window
place_in_level01 duel BasicSoldier "90 0 -40" "0 0 1 0"

cat > walk.txt <<'END'
20 key down 17
60 key up 17
70 mouse move 40 -10
71 mouse move 0 0 120
72 mouse move 0 0 -120
80 mouse move -40 10
95 key down 63
95 key up 63
END
play() { # input file, extra options...
    local input="$1"
    shift
    ./zelvane --profile test --level level01 --frames 100 --fixed-dt 0.02 --input "$input" "$@" \
        >out.txt 2>err.txt || { cat err.txt >&2; fail "the run with $input ended with an error"; }
}
play walk.txt --record recorded.txt
grep -q '^95 key down 63$' recorded.txt || fail "the recording lacks the quick save key: $(cat recorded.txt)"
grep -q '^71 mouse move 0 0 120$' recorded.txt || fail "the recording lacks the wheel: $(cat recorded.txt)"
cp "$(quick_save_file)" recorded_save.xml
read_quick_save
[ -n "$(saved_object duel)" ] || fail "the quick save holds no soldier placed in view"

rm -rf data_DEMO/profiles
play recorded.txt
cp "$(quick_save_file)" replayed_save.xml

# Every property of every object (and of the level's own elements) as "object/property=value".
properties() { # save file
    tr '\n' ' ' <"$1" | sed 's/<object /\n<object /g; s/<property /\n<property /g' | awk '
        /^<object / { match($0, /name="[^"]*"/); owner = substr($0, RSTART + 6, RLENGTH - 7) }
        /^<property / { match($0, /name="[^"]*"/); n = substr($0, RSTART + 6, RLENGTH - 7)
                        match($0, /value="[^"]*"/); v = substr($0, RSTART + 7, RLENGTH - 8)
                        print (owner == "" ? "level" : owner) "/" n "=" v }'
}
properties recorded_save.xml >recorded_properties.txt
properties replayed_save.xml >replayed_properties.txt
count=$(wc -l <recorded_properties.txt)
[ "$count" -gt 100 ] || fail "only $count properties read from the quick save"
diff -u recorded_properties.txt replayed_properties.txt >differences.txt ||
    fail "the replay ended elsewhere; properties that differ:
$(grep '^[-+][^-+]' differences.txt | head -n 40)"
echo "ok: $count properties equal after the replay"
