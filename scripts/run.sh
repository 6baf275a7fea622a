#!/usr/bin/env bash
# Runs the main program on the demo data the build generated (<build>/data/demo), with the
# local game server beside it on loopback (its data beside its program); the server stops when
# the program ends. An installation's tree (<prefix>/lib/orvo) is run the same way.
set -euo pipefail
# A password for a scripted log-on must not stay in this script's environment, which stays
# readable (/proc/<pid>/environ) for the whole run, an unset notwithstanding: it moves into a
# pipe the game reads it from (ORVO_LOGIN_PASSWORD_FD), and the script starts again without it.
if [ -n "${ORVO_LOGIN_PASSWORD+set}" ]; then
  exec {password_fd}<<<"$ORVO_LOGIN_PASSWORD"
  export ORVO_LOGIN_PASSWORD_FD=$password_fd
  unset ORVO_LOGIN_PASSWORD
  exec "$BASH" "${BASH_SOURCE[0]}" "$@"
fi
# Becomes a program that has no use for the password, without its descriptor: called in a
# subshell of its own, so that the subshell's process is the program's.
without_password() {
  if [[ ${ORVO_LOGIN_PASSWORD_FD:-} =~ ^[0-9]+$ ]]; then exec "$@" {ORVO_LOGIN_PASSWORD_FD}<&-; fi
  exec "$@"
}
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
# With no display the game runs headless (SDL's dummy drivers); with one it opens its window.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  export ORVO_RENDER=${ORVO_RENDER:-headless}
fi

data="$build/data/demo"
if [ ! -f "$data/Resources.xml" ]; then
  echo "no demo data in $data: the build makes it (target orvo_demo_data)" >&2
  exit 1
fi

# Each run has a folder of its own for everything it writes: its copy of the data (the server
# list in it names this run's port; the game keeps the player's options, replays and pictures
# in the player's XDG folders, those of a scripted road in this folder), the server's log and
# output, the second player's folder. The build's data folder is only read,
# so two runs on one build (each on its own ORVO_SERVER_PORT) leave each other alone. The copy
# follows the plug-in links, so the run keeps the plug-ins it started with. What the run leaves
# (logs and replays) stays in its folder; the copy of the data goes when it ends.
run=$(mktemp -d "${TMPDIR:-/tmp}/orvo-run.XXXXXX")
cp -R -L "$data" "$run/data"
echo "this run's files: $run"

server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
}
# Logs and replays stay; the rest of the copy goes.
leave_run() {
  if [ -d "$run/data/Replay" ] && [ -n "$(ls -A "$run/data/Replay")" ]; then mv "$run/data/Replay" "$run/Replay"; fi
  rm -rf "$run/data"
}
trap 'stop_server; leave_run' EXIT

# The scripted road's match is a shorter one for both players and their server (40 s periods:
# some 28 s of play a half, in which the computer players and the two scripted players reach
# the goals; the road test plays the same); a room's own is the settings' (5-minute periods).
if [ -n "${ORVO_LOGIN_ACCOUNT:-}" ] && [ "${ORVO_SCRIPT-$root/scripts/a-match.script}" = "$root/scripts/a-match.script" ]; then
  export ORVO_PERIOD_TIME=${ORVO_PERIOD_TIME:-40}
fi

if [ -x "$build/bin/orvo_server" ]; then
  port=${ORVO_SERVER_PORT:-9300}
  # The server list of this run's data names the port its server listens on.
  if [ -f "$run/data/server.cfg" ]; then
    sed -i -E "s/^(Local [^ ]+) [0-9]+\$/\\1 $port/" "$run/data/server.cfg"
  fi
  out="$run/server.out"
  # What the player earns is kept in the player's data folder, one world for each port, so that
  # the next run on the same port finds it (the data folder seeds a new one).
  kept="${XDG_DATA_HOME:-${HOME:-$run}/.local/share}/orvo"
  mkdir -p "$kept"
  (without_password "$build/bin/orvo_server" --port "$port" --data "$build/bin/server-data" \
    --log "$run/server.log" --database "$kept/server-$port.db") >"$out" 2>&1 &
  server_pid=$!
  # Wait until it names its port (or gives up).
  for _ in $(seq 50); do
    if grep -q 'listening' "$out" || ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if grep -q 'listening' "$out"; then
    head -n1 "$out"
  else
    # Most often the port is taken: by another run's server, which this run's game then logs
    # on to (the way a second player joins a first one's run), or by something else.
    echo "the local game server did not start; the game uses whatever listens on port $port" \
      "(ORVO_SERVER_PORT names another port):" >&2
    cat "$out" >&2
    # Whatever is left of it goes; the program then runs without a server of its own.
    stop_server
    server_pid=""
  fi
fi

# The second player of the match road: a headless game of its own (settings, handshake and a
# copy of the data folder in a folder of its own in the run's), logged on as
# ORVO_COMPANION_ACCOUNT, started once the first player has made its room, in a process group
# of its own that is ended with this script.
companion_pid=""
stop_companion() {
  if [ -n "$companion_pid" ]; then
    kill -KILL -- "-$companion_pid" 2>/dev/null || kill -KILL "$companion_pid" 2>/dev/null || true
    wait "$companion_pid" 2>/dev/null || true
    # Its game is in its process group: the copy goes once the whole group has.
    for _ in $(seq 100); do
      kill -0 -- "-$companion_pid" 2>/dev/null || break
      sleep 0.1
    done
    companion_pid=""
  fi
  rm -rf "$run/companion/data"
}
trap 'stop_companion; stop_server; leave_run' EXIT
start_companion() {
  local companion_dir="$run/companion"
  mkdir -p "$companion_dir/run" && chmod 700 "$companion_dir/run"
  cp -R "$run/data" "$companion_dir/data"
  (
    for _ in $(seq 1200); do
      if grep -q 'created room' "$run/server.log" 2>/dev/null; then break; fi
      sleep 0.1
    done
    export HOME="$companion_dir" XDG_RUNTIME_DIR="$companion_dir/run" XDG_CONFIG_HOME="$companion_dir/config"
    export XDG_DATA_HOME="$companion_dir/share" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_RENDER=headless
    export ORVO_UDP_PORT=0 ORVO_LOGIN_VIEW=script ORVO_LOGIN_WINDOWED=1 ORVO_LOGIN_PASSWORD=orvo
    export ORVO_LOGIN_ACCOUNT="${ORVO_COMPANION_ACCOUNT:-player2}" ORVO_SCRIPT="$ORVO_COMPANION_SCRIPT"
    export ORVO_GAME_FOLDER="$companion_dir/data"
    unset ORVO_LOGIN_PASSWORD_FD
    exec setsid "$build/bin/orvo_gamestart" "$build/bin/Game" -window
  ) >"$run/companion.out" 2>&1 &
  companion_pid=$!
}

status=0
if [ -x "$build/bin/Game" ] && [ -x "$build/bin/orvo_gamestart" ]; then
  # The game starts in its data folder, through the launcher's handshake; the password's
  # descriptor goes with it. It asks for the log-on in its window where there is a display
  # (window or full screen, as the player chooses there), at the terminal otherwise.
  # A scripted log-on chooses the window of the game's own size unless told otherwise.
  # It then plays the match road (an empty ORVO_SCRIPT leaves that to the player; the road to
  # the menu alone is scripts/to-the-menu.script), with its second player beside it.
  if [ -n "${ORVO_LOGIN_ACCOUNT:-}" ]; then
    export ORVO_LOGIN_WINDOWED=${ORVO_LOGIN_WINDOWED:-1}
    export ORVO_SCRIPT=${ORVO_SCRIPT-$root/scripts/a-match.script}
    # What a script plays is the run's, not the player's: its pictures and their window sheets,
    # its replays, the screens' key files, the log-on's window choices and the options
    # (machine.conf, RZKOption.dat), the console's log. It stays in the run's folder, and the
    # player's own choices are neither read nor rewritten.
    if [ -n "$ORVO_SCRIPT" ]; then
      export XDG_PICTURES_DIR="$run/pictures" XDG_DATA_HOME="$run/share" XDG_CONFIG_HOME="$run/config"
      export XDG_STATE_HOME="$run/state"
    fi
    if [ "$ORVO_SCRIPT" = "$root/scripts/a-match.script" ] && [ -n "$server_pid" ]; then
      export ORVO_COMPANION_SCRIPT=${ORVO_COMPANION_SCRIPT:-$root/scripts/companion.script}
    fi
  fi
  if [ -n "${ORVO_COMPANION_SCRIPT:-}" ]; then start_companion; fi
  # A quit signal (Ctrl+C, SIGTERM, SIGHUP) is passed on to the game through its starter, and
  # the run waits for the game to end in its order before anything of the run goes: the game
  # still writes into its folder as it ends. (Started in the background so that the signal is
  # seen at once, with the terminal as its input all the same.)
  game_pid=""
  pass_on() {
    if [ -n "$game_pid" ]; then kill -s "$1" "$game_pid" 2>/dev/null || true; fi
  }
  for signal in TERM INT HUP; do trap "pass_on $signal" "$signal"; done
  ORVO_GAME_FOLDER="$run/data" "$build/bin/orvo_gamestart" "$build/bin/Game" <&0 &
  game_pid=$!
  while :; do
    if wait "$game_pid"; then status=0; else status=$?; fi
    # A signal ends the wait early (with 128 + its number) while the game is still ending.
    kill -0 "$game_pid" 2>/dev/null || break
  done
  game_pid=""
else
  if [ -n "$server_pid" ]; then
    (without_password "$build/bin/orvo_bringup" "$run/data" --log-on player1 orvo) || status=$?
  else
    (without_password "$build/bin/orvo_bringup" "$run/data") || status=$?
  fi
fi
exit "$status"
