#!/usr/bin/env bash
# A copy of the build's programs, libraries and demo data, in another folder, runs on its own
# files: the engine started on the copy's data (orvo_bringup) loads its libraries and plug-ins
# from the copy alone (every object it initialises, links resolved), and no program or library
# looks for libraries by the build folder's path.
#   BuildCopyTest.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$build/Testing"
copy=$(mktemp -d "$build/Testing/copy.XXXXXX")
trap 'rm -rf "$copy"' EXIT

# Hard links stand in for copies of the large files (the same file system); links are kept as
# they are, as a copy keeps them.
mkdir -p "$copy/bin"
for f in "$build"/bin/*.so "$build/bin/Render" "$build/bin/fonts" "$build/bin/orvo_bringup"; do
  cp -a -l "$f" "$copy/bin/"
done
cp -a "$build/data" "$copy/data"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

for f in "$copy"/bin/*.so "$copy"/bin/Render/*.so "$copy/bin/orvo_bringup"; do
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "$(basename "$f") looks for libraries in the build folder: $(readelf -d "$f" | grep -E 'R(UN)?PATH')"
  fi
done

log="$copy/loaded.txt"
LD_DEBUG=files LD_DEBUG_OUTPUT="$copy/ld" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_RENDER=headless \
  "$copy/bin/orvo_bringup" "$copy/data/demo" >"$copy/bringup.out" 2>&1 || fail "orvo_bringup failed: $(tail -5 "$copy/bringup.out")"
sed -n 's/.*calling init: //p' "$copy"/ld.* | sort -u >"$log"
plugins=0
while read -r object; do
  # Plug-ins are loaded by their names in the data folder, which the program starts in.
  case $object in /*) ;; *) object="$copy/data/demo/$object" ;; esac
  resolved=$(readlink -f "$object" || echo "$object")
  case $resolved in
    "$copy"/*) plugins=$((plugins + 1)) ;;
    "$build"/*) fail "$object is the build's $resolved" ;;
  esac
done <"$log"
# The engine library, the render back end and the demo data's plug-ins at the least.
[ "$plugins" -ge 5 ] || fail "only $plugins objects of the copy were loaded: $(cat "$log")"

[ "$failed" -eq 0 ] && echo "the copy ran on its own $plugins libraries and plug-ins"
exit "$failed"
