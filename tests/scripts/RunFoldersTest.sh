#!/usr/bin/env bash
# `make run`'s script keeps each run's files in a folder of its own: two runs on one build, each
# on its own server port, side by side (the second one whole while the first one's game runs),
# with stand-ins for the game and the server and the real starter. Each game finds its own
# port in its server list and its server's log whole; the build's data folder is only read.
#   RunFoldersTest.sh <scripts/run.sh> <orvo_gamestart>
set -euo pipefail
run_script=$1
starter=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$work/build"
mkdir -p "$build/bin" "$build/data/demo/Plugins"
echo '<Resources/>' >"$build/data/demo/Resources.xml"
printf 'http://127.0.0.1/\nLocal 127.0.0.1 9300\nend 0.0.0.0 0\n' >"$build/data/demo/server.cfg"
echo 'plug-in' >"$build/bin/OrvoPlugin_Test.so"
ln -s ../../../bin/OrvoPlugin_Test.so "$build/data/demo/Plugins/OrvoPlugin_Test.so"
echo 'an earlier log' >"$build/orvo_server.log"
ln -s "$starter" "$build/bin/orvo_gamestart"
listing() { (cd "$build" && find . -path ./bin -prune -o -print | sort && cat data/demo/server.cfg orvo_server.log); }
before=$(listing)

# The server: says where it logs, logs its port there, and serves until it is told to stop.
cat >"$build/bin/orvo_server" <<'END'
#!/usr/bin/env bash
port= log=
while [ $# -gt 0 ]; do
  case $1 in --port) port=$2; shift ;; --log) log=$2; shift ;; esac
  shift
done
echo "server of port $port" >>"$log"
echo "$log" >"$WORK/log-of-$port"
trap 'exit 0' TERM
echo "listening on $port"
while :; do sleep 0.05; done
END
# The game: its port from the server list of its folder, its plug-in, and (the first run's) a
# wait until the second run is over; then it looks at its server's log. It writes the player's
# files where the game does: the log-on's choices and options, a replay, a picture, its log.
cat >"$build/bin/Game" <<'END'
#!/usr/bin/env bash
port=$(sed -n 's/^Local [^ ]* //p' "$ORVO_GAME_FOLDER/server.cfg")
for folder in "${XDG_CONFIG_HOME:-$HOME/.config}" "${XDG_DATA_HOME:-$HOME/.local/share}" \
  "${XDG_STATE_HOME:-$HOME/.local/state}" "${XDG_PICTURES_DIR:-$HOME/.local/share/orvo/pictures}"; do
  mkdir -p "$folder/orvo" && echo "written by the game of port $port" >"$folder/orvo/written.txt"
done
{
  echo "port $port"
  cat "$ORVO_GAME_FOLDER/Plugins/OrvoPlugin_Test.so"
  mkdir -p "$ORVO_GAME_FOLDER/Replay" && echo replay >"$ORVO_GAME_FOLDER/Replay/match.rzk"
  if [ "$port" = 9401 ]; then
    touch "$WORK/first-runs"
    for _ in $(seq 400); do [ -e "$WORK/second-done" ] && break; sleep 0.05; done
  fi
  cat "$(cat "$WORK/log-of-$port")"
} >"$WORK/game-$port.txt"
END
chmod +x "$build/bin/Game" "$build/bin/orvo_server"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
start() { # <port> <output> [variable=value...]
  local port=$1 output=$2
  shift 2
  mkdir -p "$work/user-$port/run" && chmod 700 "$work/user-$port/run"
  env -i PATH="$PATH" HOME="$work/user-$port" XDG_RUNTIME_DIR="$work/user-$port/run" WORK="$work" \
    ORVO_SERVER_PORT="$port" TMPDIR="$work" "$@" bash "$run_script" "$build" >"$output" 2>&1
}

start 9401 "$work/first.out" &
first=$!
for _ in $(seq 400); do [ -e "$work/first-runs" ] && break; sleep 0.05; done
[ -e "$work/first-runs" ] || fail "the first run's game did not start: $(cat "$work/first.out")"
start 9402 "$work/second.out" || fail "the second run ended with status $?: $(cat "$work/second.out")"
touch "$work/second-done"
wait "$first" || fail "the first run ended with status $?: $(cat "$work/first.out")"

for port in 9401 9402; do
  expected=$(printf 'port %s\nplug-in\nserver of port %s' "$port" "$port")
  [ "$(cat "$work/game-$port.txt" 2>/dev/null)" = "$expected" ] ||
    fail "the game of port $port saw: $(cat "$work/game-$port.txt" 2>/dev/null)"
done
[ "$(cat "$work/log-of-9401")" != "$(cat "$work/log-of-9402")" ] || fail "both servers logged to one file"
[ "$(listing)" = "$before" ] || fail "the build's folder changed: $(diff <(echo "$before") <(listing))"
# Each run says where its files are; its replays stay there, its copy of the data does not.
for output in first second; do
  folder=$(sed -n "s/^this run's files: //p" "$work/$output.out")
  [ -f "$folder/Replay/match.rzk" ] || fail "the $output run kept no replay in ${folder:-its folder}"
  [ ! -e "$folder/data" ] || fail "the $output run left its copy of the data"
done

# A run the player plays writes the player's files; a scripted log-on's road writes its own in
# its run's folder and leaves the player's as they were, the player's data folder holding only
# the server's world.
[ "$(find "$work/user-9401" -name written.txt | wc -l)" -eq 4 ] ||
  fail "the player's run wrote: $(find "$work/user-9401" -name written.txt)"
echo 'a script' >"$work/road.script"
start 9403 "$work/scripted.out" ORVO_LOGIN_ACCOUNT=player1 ORVO_SCRIPT="$work/road.script" ||
  fail "the scripted run ended with status $?: $(cat "$work/scripted.out")"
folder=$(sed -n "s/^this run's files: //p" "$work/scripted.out")
[ -z "$(find "$work/user-9403" -name written.txt)" ] ||
  fail "the scripted run wrote the player's files: $(find "$work/user-9403" -name written.txt)"
[ "$(find "${folder:-/nonexistent}" -name written.txt 2>/dev/null | wc -l)" -eq 4 ] ||
  fail "the scripted run's folder holds: $(find "${folder:-/nonexistent}" -name written.txt 2>/dev/null)"

[ "$failed" -eq 0 ] && echo "two runs on one build keep their files apart, a scripted one the player's too"
exit "$failed"
