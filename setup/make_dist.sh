#!/bin/sh
# The installation archives: the built programs and the data a new unit
# starts from, packed with jlha (header level 1, -lh5-) under the names the
# installer looks for, and the installer beside them, so that it finds them
# in its own folder.
#   make_dist.sh BUILD_FOLDER SOURCE_FOLDER DIST_FOLDER
set -eu
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
mkdir -p "$3"
dist=$(cd "$3" && pwd)
rm -f "$dist"/*.LZH "$dist/setup"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# pack STEM FOLDER FILE...: the files of the folder into STEM.LZH
pack() {
  stem=$1
  dir=$2
  shift 2
  (cd "$dir" && jlha a1q "$dist/$stem.LZH" "$@" >/dev/null)
}

mkdir "$stage/prog"
for p in orb_32 orb_print deduvuv setup; do cp "$build/apps/$p" "$stage/prog/"; done
pack ORB_32 "$stage/prog" orb_32 orb_print deduvuv setup

# A fresh unit's default print forms and its help file, as the program
# writes them, and the installation record a new unit starts from (in the
# archive of a first installation only, so that an update keeps the unit's).
ASAN_OPTIONS=detect_leaks=0 "$build/apps/orb_demo" "$stage/unit" 1 </dev/null >/dev/null 2>&1
(cd "$stage/unit/FRM" && pack FRM . $(ls))
pack HELP "$stage/unit" ORB.HLP
pack OLD "$stage/unit" 'ORB.$NS'

(cd "$src/print/definitions" && pack DFP . $(ls))
mkdir "$stage/doc"
cp "$src/README.md" "$src"/docs/*.md "$stage/doc/"
(cd "$stage/doc" && pack DOC . $(ls))

cp "$build/apps/setup" "$dist/setup"
