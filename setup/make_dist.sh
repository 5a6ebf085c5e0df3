#!/bin/sh
# The installation archives and their list, made from a build:
#   setup/make_dist.sh BUILD_DIR OUT_DIR
# ORB_32.LZH holds the programs (orb_32, orb_print, deduvuv, setup) for the
# program folder, DFP.LZH the printer definitions for the data folder's DFP;
# FRM.LZH the default print forms and HELP.LZH the help file as a fresh unit
# of the program has them (orb_demo makes one), OLD.LZH that unit's
# installation record ORB.$NS, with which the program starts on a new unit
# (a component of a first installation only, so an update keeps the unit's),
# UCET.LZH and UCETX.LZH the chart of accounts and its synthetic accounts
# that a new unit starts with (orb_demo --chart; components of a first
# installation only, so an update keeps the unit's chart), DOC.LZH
# README.md and docs/. SETUP.INF lists ORB_32 and DFP, and the installer itself stands beside them, so that
# OUT_DIR/setup /EXT=OUT_DIR /PROGRAM=... /DATA=... installs from there.
# The archives are level 1 with -lh5- (jlha of jlha-utils), as the
# installer's extraction reads them.
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -f "$out"/*.LZH "$out/SETUP.INF" "$out/setup"
mkdir -p "$stage/prog" "$stage/dfp"
for p in orb_32 orb_print deduvuv setup; do cp "$build/apps/$p" "$stage/prog/$p"; done
cp "$src"/print/definitions/*.DFP "$stage/dfp/"
(cd "$stage/prog" && jlha a1o5q "$out/ORB_32.LZH" orb_32 orb_print deduvuv setup >/dev/null)
(cd "$stage/dfp" && jlha a1o5q "$out/DFP.LZH" *.DFP >/dev/null)
ASAN_OPTIONS=detect_leaks=0 "$build/apps/orb_demo" "$stage/unit" 1 </dev/null >/dev/null 2>&1
(cd "$stage/unit/FRM" && jlha a1o5q "$out/FRM.LZH" * >/dev/null)
(cd "$stage/unit" && jlha a1o5q "$out/HELP.LZH" ORB.HLP >/dev/null)
(cd "$stage/unit" && jlha a1o5q "$out/OLD.LZH" 'ORB.$NS' >/dev/null)
ASAN_OPTIONS=detect_leaks=0 "$build/apps/orb_demo" --chart "$stage/chart" </dev/null >/dev/null 2>&1
(cd "$stage/chart" && jlha a1o5q "$out/UCET.LZH" UCET.DAT UCET.IX >/dev/null)
(cd "$stage/chart" && jlha a1o5q "$out/UCETX.LZH" UCETX.DAT UCETX.IX >/dev/null)
mkdir -p "$stage/doc"
cp "$src/README.md" "$src"/docs/*.md "$stage/doc/"
(cd "$stage/doc" && jlha a1o5q "$out/DOC.LZH" * >/dev/null)
printf 'ORB_32.LZH @PROG\r\nDFP.LZH @DATA/DFP\r\n' > "$out/SETUP.INF"
cp "$build/apps/setup" "$out/setup"
echo "$out: ORB_32.LZH DFP.LZH FRM.LZH HELP.LZH OLD.LZH UCET.LZH UCETX.LZH DOC.LZH SETUP.INF setup"
