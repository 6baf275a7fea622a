#!/usr/bin/env bash
# A copy of the build's programs, libraries and demo data, in another folder, runs on its own
# files: the engine started on the copy's data (orvo_bringup) loads its libraries and plug-ins
# from the copy alone (every object it initialises, links resolved), and no program or library
# looks for libraries by the build folder's path. A test program that names no file of the build,
# and the game through `make run`'s script, run from the copy as well; `make` runs the copy but
# refuses to build or test it (its build files name the first folder).
#   BuildCopyTest.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$build/Testing"
copy=$(mktemp -d "$build/Testing/copy.XXXXXX")
trap 'rm -rf "$copy"' EXIT

# Hard links stand in for copies of the large files (the same file system); links are kept as
# they are, as a copy keeps them. The cache goes along, as it does when the whole folder is
# copied.
mkdir -p "$copy/bin"
for f in "$build"/bin/*.so "$build/bin/Render" "$build/bin/fonts" "$build/bin/orvo_bringup" "$build/bin/Game" \
  "$build/bin/orvo_gamestart" "$build/bin/orvo_server" "$build/bin/server-data" "$build/bin/orvo_xml_tests"; do
  cp -a -l "$f" "$copy/bin/"
done
cp -a "$build/data" "$copy/data"
cp "$build/CMakeCache.txt" "$copy/"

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

# A test program that names no file of the build runs from the copy, on the copy's libraries.
LD_DEBUG=libs LD_DEBUG_OUTPUT="$copy/xml-ld" "$copy/bin/orvo_xml_tests" --gtest_brief=1 >"$copy/xml.out" 2>&1 ||
  fail "orvo_xml_tests failed in the copy: $(tail -5 "$copy/xml.out")"
if grep -h 'calling init: ' "$copy"/xml-ld.* | grep -v "$copy/" | grep -q "$build/"; then fail "orvo_xml_tests loaded the build's libraries"; fi

# The game from the copy, as `make run BUILD=<copy>` runs it: the copy is run, never configured
# or built again in the first folder, and its test and build are refused with the reason.
root=$(cd "$(dirname "$0")/../.." && pwd)
make -s -C "$root" -n run BUILD="$copy" >"$copy/make-run.txt" 2>&1 || fail "make run on the copy: $(cat "$copy/make-run.txt")"
grep -q "cmake" "$copy/make-run.txt" && fail "make run on the copy would configure or build: $(cat "$copy/make-run.txt")"
if make -s -C "$root" test BUILD="$copy" >"$copy/make-test.txt" 2>&1; then fail "make test ran on the copy"; fi
grep -q "is a copy of the build folder" "$copy/make-test.txt" || fail "make test on the copy: $(cat "$copy/make-test.txt")"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'wait stage 1\nwait shown gui_character_info\nkey Escape\nclick gui_character_mc_delete_yes\n' >"$copy/out.script"
home=$(mktemp -d "$copy/home.XXXXXX")
mkdir -m 700 "$home/run"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" \
  TMPDIR="$copy" ORVO_SERVER_PORT="$port" ORVO_LOGIN_ACCOUNT=player1 ORVO_LOGIN_PASSWORD=orvo \
  ORVO_SCRIPT="$copy/out.script" ORVO_UDP_PORT=0 LD_DEBUG=libs LD_DEBUG_OUTPUT="$copy/game-ld" \
  timeout 300 bash "$root/scripts/run.sh" "$copy" >"$copy/game.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the game from the copy ended with $status: $(tail -20 "$copy/game.out")"
grep -q "script: ended at line 4; stages reached: character" "$copy/game.out" || fail "the game's script: $(tail -20 "$copy/game.out")"
if grep -h 'calling init: ' "$copy"/game-ld.* | grep -v "$copy/" | grep -q "$build/"; then
  fail "the game from the copy loaded the build's libraries: $(grep -h 'calling init: ' "$copy"/game-ld.* | grep -v "$copy/" | grep "$build/" | head -3)"
fi

[ "$failed" -eq 0 ] && echo "the copy ran on its own $plugins libraries and plug-ins; a test program and the game ran from it"
exit "$failed"
