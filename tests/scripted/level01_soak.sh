# Twenty busy seconds in level01 with random input from a fixed seed: walking, turning,
# firing, changing weapons, quick saves and loads, test explosions and pauses mixed at
# random. The game must come through it without an error and leave the level cleanly.
source "$(dirname "$0")/lib.sh"
small_window

# OIS codes: W 17, A 30, S 31, D 32, Escape 1, F5 63, F9 67, F11 87; mouse button 0.
awk -v seed=7 'BEGIN {
    srand(seed); split("17 30 31 32", keys, " ");
    for (f = 5; f < 960; ++f) {
        x = rand();
        if (x < 0.05) {
            k = keys[int(rand() * 4) + 1];
            print f, "key", (held[k] ? "up" : "down"), k; held[k] = !held[k];
        } else if (x < 0.15) print f, "mouse move", int(rand() * 121) - 60, int(rand() * 41) - 20;
        else if (x < 0.18) { print f, "mouse down 0"; print f + int(rand() * 30) + 1, "mouse up 0"; }
        else if (x < 0.19) print f, "mouse move 0 0", (rand() < 0.5 ? -120 : 120);
        else if (x < 0.194) { split("63 67 87", fk, " "); k = fk[int(rand() * 3) + 1];
                              print f, "key down", k; print f, "key up", k; }
        else if (x < 0.196) { print f, "key down 1"; print f, "key up 1";
                              print f + 20, "key down 1"; print f + 20, "key up 1"; }
    }
}' | sort -n -s -k1,1 > soak.txt

./zelvane --profile soak --level level01 --frames 1000 --fixed-dt 0.02 --input soak.txt --log-states \
    > out.txt 2> err.txt || { cat err.txt >&2; echo "input:" >&2; cat soak.txt >&2; fail "the run ended with an error"; }
grep -q "state exit IngameState" out.txt || fail "the level was not left at the end"
[ "$(grep -c 'state pause IngameState' out.txt)" = "$(grep -c 'state resume IngameState' out.txt)" ] \
    || fail "pauses and resumes do not pair up: $(grep '^state' out.txt)"
echo "ok"
