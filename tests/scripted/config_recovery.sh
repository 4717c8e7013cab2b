#!/usr/bin/env bash
# config.xml: created from the default on first start; a broken one is kept beside as
# config.xml.broken, said on stderr, and replaced by the default.
source "$(dirname "$0")/lib.sh"
DEFAULT=data_DEMO/default/config.xml

rm -f config.xml
./zelvane --frames 3 >out.txt 2>err.txt || fail "first start: exit code $? ($(cat err.txt))"
cmp -s config.xml "$DEFAULT" || fail "config.xml was not created from the default"

printf '<config><renderer>OpenGL Rendering Subsystem</rend' >config.xml
cp config.xml players_file
./zelvane --frames 3 >out.txt 2>err.txt || fail "broken config: exit code $? ($(cat err.txt))"
cmp -s config.xml.broken players_file || fail "the broken file was not kept as config.xml.broken"
cmp -s config.xml "$DEFAULT" || fail "the broken config.xml was not replaced by the default"
grep -q 'config.xml.broken' err.txt || fail "stderr does not say where the broken file went: $(cat err.txt)"

# A value that is not of its key's form is as broken: kept, replaced, and stderr names the key.
rm -f config.xml.broken
sed 's|<mouse_sensitivity>500</mouse_sensitivity>|<mouse_sensitivity>fast</mouse_sensitivity>|' "$DEFAULT" >config.xml
grep -q '>fast<' config.xml || fail "the default config.xml no longer has the mouse sensitivity this run breaks"
cp config.xml players_file
./zelvane --frames 3 >out.txt 2>err.txt || fail "bad value: exit code $? ($(cat err.txt))"
cmp -s config.xml.broken players_file || fail "the file with the bad value was not kept as config.xml.broken"
cmp -s config.xml "$DEFAULT" || fail "the file with the bad value was not replaced by the default"
grep -q 'config.xml.broken' err.txt || fail "stderr does not say where the file went: $(cat err.txt)"
grep -q 'mouse_sensitivity' err.txt || fail "stderr does not name the bad key: $(cat err.txt)"
