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
