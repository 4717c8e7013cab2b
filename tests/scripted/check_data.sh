#!/usr/bin/env bash
# The data checker passes the shipped data, and names each problem of a deliberately broken
# copy: every problem of a run is listed, not only the first, and the exit code is non-zero.
source "$(dirname "$0")/lib.sh"
small_window

set +e
./zelvane --check-data >out.txt 2>err.txt
code=$?
set -e
[ "$code" -eq 0 ] || fail "the shipped data has problems (exit $code): $(cat out.txt err.txt)"
grep -q 'has no problems' out.txt || fail "no verdict: $(cat out.txt)"
for level in level01 level02 level03; do
    grep -q "checking level $level" out.txt || fail "level $level was not checked"
done

cp -r data_DEMO pristine_data
# Each run: breakages made together | lines the output must hold (one per problem, "|"-separated).
# Breakages of files every level shares stop the check before the levels, so those runs break
# nothing inside a level.
runs=(
    "text_and_comic|the text id \"Picture_CreditsNormal\" is missing in the language \"german\"|TarvekComic_Comic03Page1.png"
    "trigger_mesh_and_syntax|enableTrigger(\"no_such_trigger\"): no trigger of the level|level02/meshes.xml|broken.lua:[0-9]*: .). expected"
    "blueprint_kind|level01: .*sergeant|level03: .*sergeant"
)
for run in "${runs[@]}"; do
    IFS='|' read -r -a parts <<<"$run"
    what=${parts[0]}
    rm -rf data_DEMO
    cp -r pristine_data data_DEMO
    case $what in
    text_and_comic)
        sed -i '/<text id="Picture_CreditsNormal">/d' data_DEMO/texts/german.xml
        rm data_DEMO/gui/imagesets/TarvekComic_Comic03Page1.png
        ;;
    trigger_mesh_and_syntax)
        printf 'enableTrigger("no_such_trigger", true)\n' >>data_DEMO/levels/level01/scripts/hall_entry.lua
        sed -i '0,/mesh_name="crate.mesh"/s//mesh_name="no_such_crate.mesh"/' data_DEMO/levels/level02/meshes.xml
        printf 'if x then\nsetFlag("a"\n' >data_DEMO/levels/level03/scripts/broken.lua
        ;;
    blueprint_kind)
        sed -i 's/<type name="BasicSoldier" blueprint="basic_soldier">/<type name="BasicSoldier" blueprint="sergeant">/' \
            data_DEMO/levels/object_types.xml
        grep -q 'blueprint="sergeant"' data_DEMO/levels/object_types.xml || fail "$what: the blueprint was not changed"
        ;;
    esac
    set +e
    ./zelvane --check-data >out.txt 2>err.txt
    code=$?
    set -e
    [ "$code" -ne 0 ] && [ "$code" -lt 128 ] || fail "$what: exit code $code"
    grep -q '^ERROR: .*problem' err.txt || fail "$what: no ERROR line counting the problems: $(cat err.txt)"
    for expect in "${parts[@]:1}"; do
        grep -q "^problem: .*$expect" out.txt || fail "$what: no problem naming $expect in: $(cat out.txt)"
    done
done
