#!/usr/bin/env bash
# `cmake --install` as a packager runs it, into a staging folder (DESTDIR) for the prefixes /usr
# (stripped, as a package ships it) and /opt/orvo, gives a game that runs from there as from the
# build folder: `orvo` and the programs answer from the staged prefix; every installed program,
# library and plug-in finds its libraries (ldd) and none looks into the build folder; the
# install manifest names every file put in place; the desktop entry passes desktop-file-validate
# and names the command and an icon that are there; the list of libraries opened at run time
# names every library the installed files open by name, each known to this machine and of the
# package it names. From the /usr prefix the game's road (`orvo`, the local server and the game
# on the installed demo data) and the launcher's road (`orvo launch`) play to the main menu on
# the prefix's libraries and plug-ins alone, and leave the prefix as it was and no more than
# their logs in the temporary folder. A table of the prefixes is printed.
#   InstallTest.sh <cmake> <build folder> <version>
set -euo pipefail
cmake=$1
build=$(cd "$2" && pwd)
version=$3
mkdir -p "$build/Testing"
work=$(mktemp -d "$build/Testing/install.XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
command -v desktop-file-validate >/dev/null ||
  { echo "desktop-file-validate is missing (scripts/install-deps.sh test installs it)" >&2; exit 1; }

# The ELF files below a folder, one a line.
elf_files() { find "$1" -type f -exec sh -c 'for f; do [ "$(head -c4 "$f" | od -An -c | tr -d " ")" = 177ELF ] && echo "$f"; done' _ {} +; }

# Installs into $work/<name> for the prefix; checks what a packager relies on and prints the
# prefix's row of the table. The staged prefix is in $staged.
staged=""
install_checked() { # <name> <prefix> [install option...]
  local name=$1 prefix=$2
  shift 2
  local stage="$work/$name"
  staged="$stage$prefix"
  DESTDIR="$stage" "$cmake" --install "$build" --prefix "$prefix" "$@" >"$work/$name-install.out" 2>&1 ||
    { cat "$work/$name-install.out"; exit 1; }
  # Every file and link put in place is in the manifest, by its path below the prefix.
  diff <(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort) <(sort "$build/install_manifest.txt") \
    >"$work/$name-manifest.diff" || fail "$prefix: the manifest and the files differ: $(head -5 "$work/$name-manifest.diff")"

  local said
  said=$(env -u DISPLAY SDL_VIDEODRIVER=dummy "$staged/bin/orvo" --version </dev/null 2>&1) || said="failed: $said"
  [ "$said" = "orvo $version" ] || fail "$prefix: orvo --version said: $said"
  local tree
  tree=$(cd "$(dirname "$(readlink -f "$staged/bin/orvo")")/.." && pwd)
  case "$tree" in "$staged"/*) ;; *) fail "$prefix: orvo's tree $tree is outside the prefix" ;; esac
  for program in Game launch orvo_server orvo_gamestart; do
    local answer
    answer=$(env -u DISPLAY SDL_VIDEODRIVER=dummy "$tree/bin/$program" --version </dev/null 2>&1) || true
    [ "$answer" = "$program $version" ] || fail "$prefix: $program --version said: $answer"
  done
  for f in "$tree"/bin/*_tests "$tree"/bin/orvo_launch_test_game; do
    [ -e "$f" ] && fail "$prefix: a test program was installed: $f"
  done

  # Every program, library and plug-in finds the libraries it links, none of them in the build.
  local elves=0 resolved=0
  while read -r f; do
    elves=$((elves + 1))
    if ldd "$f" >"$work/ldd.out" 2>&1 && ! grep -q "not found" "$work/ldd.out"; then
      resolved=$((resolved + 1))
    else
      fail "$prefix: ldd ${f#"$staged"/}: $(grep "not found" "$work/ldd.out" | tr -s ' \t\n' ' ')"
    fi
    if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -q "$build"; then fail "${f#"$staged"/} looks for libraries in the build folder"; fi
  done < <(elf_files "$staged")
  [ "$elves" -ge 16 ] || fail "$prefix: only $elves programs and libraries installed"

  # The libraries opened by name at run time (a file name in a program's data that it does not
  # link) are all in the packager's list, and what the list names is there, from its package.
  local list="$staged/share/doc/orvo/opened-libraries.txt"
  [ -f "$list" ] || fail "$prefix: no list of the libraries opened at run time"
  while read -r f; do
    local own
    own=$(readelf -d "$f" | sed -n 's/.*\(Shared library\|Library soname\): \[\(.*\)\]/\2/p')
    for opened in $(strings -d "$f" | grep -E '^lib[A-Za-z0-9_+-]+\.so(\.[0-9]+)*$' | sort -u); do
      grep -qxF "$opened" <<<"$own" && continue
      grep -q "^$opened	" "$list" 2>/dev/null || fail "$prefix: ${f#"$staged"/} opens $opened, which the list leaves out"
    done
  done < <(elf_files "$staged")
  # The lists are read whole before they are searched: a grep -q that stops at the first match
  # ends the pipe early, and under pipefail the writer's broken pipe reads as "not found".
  local known
  known=$(ldconfig -p)
  while IFS=$'\t' read -r file package _; do
    [[ $file == \#* || -z $file ]] && continue
    grep -q "^[[:space:]]*$file " <<<"$known" || fail "$prefix: the listed $file is not on this machine"
    local owners
    owners=$(dpkg -S "*/$file" 2>/dev/null || true)
    grep -q "^$package:" <<<"$owners" || fail "$prefix: $file is not of the package $package"
  done <"$list"

  # The desktop entry: valid, its command and icon by their installed paths; the icon a square PNG.
  local entry="$staged/share/applications/orvo.desktop" valid=no
  [ -f "$entry" ] || fail "$prefix: no desktop entry"
  if desktop-file-validate "$entry" >"$work/validate.out" 2>&1 && [ ! -s "$work/validate.out" ]; then
    valid=yes
  else
    fail "$prefix: desktop-file-validate: $(cat "$work/validate.out")"
  fi
  grep -qx "Exec=$prefix/bin/orvo" "$entry" || fail "$prefix: the entry's command: $(grep '^Exec=' "$entry")"
  local icon
  icon=$(sed -n 's/^Icon=//p' "$entry")
  case "$icon" in "$prefix"/*) ;; *) fail "$prefix: the entry's icon $icon is outside the prefix" ;; esac
  python3 - "$stage$icon" <<'PY' || fail "$prefix: the icon $icon is no square PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
width, height = struct.unpack(">II", data[16:24])
assert width == height >= 48, (width, height)
PY
  printf '| %-10s | %-12s | %2d of %2d resolve | %-3s | %s |\n' "$prefix" "$said" "$resolved" "$elves" "$valid" \
    "${tree#"$staged"/}"
}

echo "| prefix     | orvo --version | ldd of the programs, libraries and plug-ins | desktop-file-validate | tree |"
install_checked opt /opt/orvo
install_checked usr /usr --strip
prefix=$staged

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
