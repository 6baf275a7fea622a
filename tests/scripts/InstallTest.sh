#!/usr/bin/env bash
# `cmake --install` into a prefix of the test's own gives a game that runs from there as from
# the build folder: the programs answer from the prefix, the game's road (`orvo`, the local server
# and the game on the installed demo data) and the launcher's road (`orvo launch`) play to the
# main menu on the prefix's libraries and plug-ins alone, and leave the prefix as it was and no
# more than their logs in the temporary folder. The desktop entry names the command and an
# icon that are there.
#   InstallTest.sh <cmake> <build folder> <version>
set -euo pipefail
cmake=$1
build=$(cd "$2" && pwd)
version=$3
mkdir -p "$build/Testing"
work=$(mktemp -d "$build/Testing/install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
tree="$prefix/lib/orvo"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1 || { cat "$work/install.out"; exit 1; }

for program in "$prefix/bin/orvo" "$tree/bin/Game" "$tree/bin/launch" "$tree/bin/orvo_server" "$tree/bin/orvo_gamestart"; do
  said=$(env -u DISPLAY SDL_VIDEODRIVER=dummy "$program" --version </dev/null 2>&1) || fail "$program --version: $said"
  [ "$said" = "$(basename "$program") $version" ] || fail "$program --version said: $said"
done
for f in "$tree"/bin/*_tests "$tree"/bin/orvo_launch_test_game; do
  [ -e "$f" ] && fail "a test program was installed: $f"
done
for f in "$tree"/bin/*.so "$tree"/bin/Render/*.so "$tree/bin/Game" "$tree/bin/launch" "$tree/bin/orvo_server"; do
  if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -q "$build"; then fail "$(basename "$f") looks for libraries in the build folder"; fi
done

# The desktop entry: its command and icon by their installed paths; the icon a square PNG.
entry="$prefix/share/applications/orvo.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=$prefix/bin/orvo" "$entry" || fail "the entry's command: $(grep '^Exec=' "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$icon" ] || fail "the entry's icon $icon is not there"
grep -qx "Type=Application" "$entry" && grep -q "^Categories=.*Game;" "$entry" && grep -q "^Name=" "$entry" ||
  fail "the entry lacks its type, name or category: $(cat "$entry")"
python3 - "$icon" <<'PY' || fail "the icon is no square PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
width, height = struct.unpack(">II", data[16:24])
assert width == height >= 48, (width, height)
PY

# The prefix is only read by what runs from it.
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
listing >"$work/before.txt"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
script="$work/menu.script"
printf '%s\n' "wait stage 1" "click gui_character_info_play" "wait stage 2" "click gui_lobby_select0" \
  "click gui_lobby_join" "wait stage 3" "wait shown gui_menu_button" "print the main menu is up" "quit" >"$script"
# Runs `orvo` with the arguments headless, logged on by script: its output in $work/<name>.out.
play() {
  local name=$1
  shift
  local home="$work/$name-home"
  mkdir -p "$home/tmp" && mkdir -m 700 "$home/run"
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/tmp" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_RENDER=headless ORVO_UDP_PORT=0 \
    ORVO_SERVER_PORT="$(free_port)" ORVO_UPDATE_PORT="$(free_port)" \
    ORVO_LOGIN_ACCOUNT=player1 ORVO_LOGIN_PASSWORD=orvo ORVO_SCRIPT="$script" \
    LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/$name-ld" \
    timeout 600 "$prefix/bin/orvo" "$@" </dev/null >"$work/$name.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "orvo $* ended with $status: $(tail -20 "$work/$name.out")"
  grep -q "script: ended at line 9; stages reached: character lobby roomlist" "$work/$name.out" ||
    fail "orvo $*: the game's script: $(tail -20 "$work/$name.out")"
  # (The runs copy the data with the plug-ins it links to into their own folders.)
  grep -h 'calling init: ' "$work/$name"-ld.* >"$work/$name-loaded.txt" || true
  if grep -v "$work/" "$work/$name-loaded.txt" | grep "$build/" >"$work/$name-outside.txt"; then
    fail "orvo $* loaded the build's libraries: $(head -3 "$work/$name-outside.txt")"
  fi
  grep -q "/OrvoPlugin_Render.so" "$work/$name-loaded.txt" || fail "orvo $* drew with no render plug-in"
  # What a run made in the temporary folder goes as it ends; its logs stay.
  local left
  left=$(du -sk "$home/tmp" | cut -f1)
  [ "$left" -lt 1024 ] || fail "orvo $* left ${left} KB in its temporary folder: $(ls -R "$home/tmp" | head -20)"
}
play game
grep -q "orvo_server listening on 127.0.0.1" "$work/game.out" || fail "the server did not run: $(head -5 "$work/game.out")"
play launch launch
grep -q "launch ended with status 0" "$work/launch.out" || fail "the launcher: $(tail -20 "$work/launch.out")"
grep -q '"GET /update-notes.txt HTTP' "$work"/launch-home/tmp/orvo-launch.*/updates.log ||
  fail "the launcher fetched no update: $(cat "$work"/launch-home/tmp/orvo-launch.*/updates.log)"

listing >"$work/after.txt"
diff -q "$work/before.txt" "$work/after.txt" >/dev/null ||
  fail "the runs changed the prefix: $(diff "$work/before.txt" "$work/after.txt" | head -10)"

[ "$failed" -eq 0 ] && echo "the installed game, server and launcher ran from $prefix on its own files"
exit "$failed"
