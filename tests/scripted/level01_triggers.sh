# level01's scripts in the real game: the start script makes the level's variables and flags,
# Activate (E) at the hangar console runs its action script, walking through the hangar's
# doorway runs the corridor trigger's enter script, and a quick save and quick load keep what
# the scripts changed.
source "$(dirname "$0")/lib.sh"
small_window

run() { # input file, frames
    ./zelvane --profile test --level level01 --frames "$2" --fixed-dt 0.02 --input "$1" \
        > out.txt 2> err.txt || { cat err.txt >&2; fail "the run ended with an error"; }
}
has() { # text, what it means
    grep -q "$1" save.xml || fail "$2: $(grep -o '<script_[a-z]*s>.*</script_[a-z]*s>' save.xml | head -c 600)"
}

# E at the console where the player starts, then forward through the doorway; F5 at the end.
cat > play.txt <<'END'
5 key down 18
6 key up 18
10 key down 17
140 key up 17
145 key down 63
145 key up 63
END
run play.txt 160
cp "$(quick_save_file)" save.xml
has '<script_flag name="CARD_B" value="true"' "the console did not hand out the key card"
has '<script_var name="CONSOLETARGETS" value="2"' "the console did not count its targets"
has '<script_var name="TOTALSECRETS" value="1"' "the start script did not run"
has '<script_flag name="CORRIDOR_TARGET_UP" value="true"' "the corridor trigger did not fire"
has 'name="corridor_target"' "the corridor trigger did not spawn its target"
[ "$(grep -o 'type="PracticeTarget" name="__auto_name__' save.xml | wc -l)" = 2 ] \
    || grep -q 'name="__auto_name__[0-9]*" type="PracticeTarget"' save.xml || fail "the console spawned no targets"
grep -q '<trigger name="hangar_console"' save.xml || fail "the triggers are not saved"

# A quick load brings the scripts' state back over what the start script makes afresh.
cat > reload.txt <<'END'
5 key down 67
5 key up 67
20 key down 63
20 key up 63
END
run reload.txt 30
cp "$(quick_save_file)" save.xml
has '<script_flag name="CARD_B" value="true"' "the quick load lost the flags"
has '<script_var name="CONSOLETARGETS" value="2"' "the quick load lost the variables"
echo "ok"
