# Quick save (F5) and quick load (F9) in a running level: the save lands in the profile as
# its one "quicksave" entry, and loading it brings back what it holds. F9 without a quick
# save, or on one that cannot be read, changes nothing: the level plays on, and a broken
# file is kept beside as "<file>.broken".
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.02 --input "$1" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
}

# F5, then F9 in the same run: one quick save of level01, loaded back without trouble.
cat > save_then_load.txt <<'END'
10 key down 63
10 key up 63
30 key down 67
30 key up 67
END
run save_then_load.txt 60
save="$(quick_save_file)"
grep -q '<level name="level01"' "$save" || fail "the quick save is not of level01: $(head -c 300 "$save")"

# Change the saved state on disk; a quick load followed by a quick save must carry the change,
# which a freshly started level does not have.
sed -i 's/currentNumber="[0-9]*"/currentNumber="77"/; s/\(name="level01_crate_01"[^>]*visible="\)true"/\1false"/' "$save"
grep -q 'currentNumber="77"' "$save" || fail "the quick save has no auto-name counter"
cat > load_then_save.txt <<'END'
10 key down 67
10 key up 67
20 key down 63
20 key up 63
END
run load_then_save.txt 40
save="$(quick_save_file)"
# Effects started since the load (the level's steam and sparks) name their pieces from the
# same counter: it goes on from 77, far above what a fresh start reaches.
number="$(sed -n 's/.*currentNumber="\([0-9]*\)".*/\1/p' "$save")"
[ -n "$number" ] && [ "$number" -ge 77 ] && [ "$number" -lt 90 ] || fail "the loaded state was not restored: $(cat "$save")"
grep -q 'name="level01_crate_01" visible="false"' "$save" \
    || grep -q 'visible="false" name="level01_crate_01"' "$save" || fail "the mesh visibility was not restored"

# A broken quick save: F9 keeps it aside, says why and the level runs to its last frame.
printf '<level name="level01" currentDifficulty="1"><objects><obj' > "$save"
cp "$save" players_file
cat > load_broken.txt <<'END'
10 key down 67
10 key up 67
END
run load_broken.txt 40
cmp -s "$save.broken" players_file || fail "the broken quick save was not kept as $save.broken"
grep -q "cannot be loaded" err.txt || fail "stderr does not say why the quick save was not loaded: $(cat err.txt)"

# No quick save at all (it was moved aside): F9 says so and the level plays on.
run load_broken.txt 40

# A quick save that cannot be written (its temporary file's place is taken) is told on screen,
# not only in the log: the info line under the reticle shows the failure, where a save that
# worked shows nothing. The log names the file.
cat > save_only.txt <<'END'
10 key down 63
10 key up 63
END
./zelvane --profile test --level level01 --frames 80 --fixed-dt 0.02 --input save_only.txt \
    --screenshot 80:saved.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the saving run ended with an error"; }
save="$(quick_save_file)"
cp "$save" saved_before
mkdir -p "$save.tmp/blocked"
./zelvane --profile test --level level01 --frames 80 --fixed-dt 0.02 --input save_only.txt \
    --screenshot 80:failed.png > out.txt 2> err.txt || { cat err.txt >&2; fail "the failing run ended with an error"; }
grep -q "$(basename "$save")" err.txt || fail "the log does not name the quick save that failed: $(cat err.txt)"
cmp -s "$save" saved_before || fail "the failed quick save changed the previous one"
# The info line's box at 320 x 240: the two runs differ there only by the notice.
info_line() { convert "$1" -crop 128x12+96+146 +repage "$2"; }
info_line saved.png saved_line.png
info_line failed.png failed_line.png
changed=$(compare -metric AE -fuzz 15% saved_line.png failed_line.png null: 2>&1 || true)
echo "info line: $changed pixels differ between a save and a failed one"
awk -v c="$changed" 'BEGIN { exit !(c > 40) }' ||
    fail "the failed quick save was not told on screen ($changed pixels of the info line differ)"
echo "ok"
