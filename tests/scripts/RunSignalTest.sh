#!/usr/bin/env bash
# `make run`'s script ended by a signal while its game runs, on a build folder of stand-ins: the
# real starter, a game that takes its time to end once asked (writing into its data folder as
# the real game writes its options and replays) and a server. Sent to the script alone (SIGTERM,
# SIGHUP) or to its whole process group (Ctrl+C's SIGINT), the signal reaches the game, the run
# waits for it to end, and only then is the run's copy of the data removed: none is left
# behind, and no removal meets a folder still being written.
#   RunSignalTest.sh <scripts/run.sh> <orvo_gamestart>
set -euo pipefail
run_script=$1
starter=$2

work=$(mktemp -d)
# A game the run failed to end is ended here.
trap 'if [ -s "$work/game.started" ]; then kill -KILL "$(cat "$work/game.started")" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
build="$work/build"
mkdir -p "$build/bin" "$build/data/demo" "$work/run" "$work/tmp"
: >"$build/data/demo/Resources.xml"
echo "Local 127.0.0.1 9300" >"$build/data/demo/server.cfg"
ln -s "$starter" "$build/bin/orvo_gamestart"

# The game: runs until a quit signal, then writes into its folder for a while and says so.
cat >"$build/bin/Game" <<END
#!/usr/bin/env python3
import os, signal, sys, time
folder = os.environ["ORVO_GAME_FOLDER"]
asked = []
def ask(number, frame):
    asked.append(number)
for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(number, ask)
with open(os.path.join("$work", "game.started"), "w") as f:
    f.write(str(os.getpid()))
while not asked:
    time.sleep(0.02)
os.makedirs(os.path.join(folder, "Replay"), exist_ok=True)
for i in range(10):
    with open(os.path.join(folder, "Replay", "ending.%d" % i), "w") as f:
        f.write("x")
    time.sleep(0.05)
with open(os.path.join("$work", "game.ended"), "w") as f:
    f.write("signal %d, folder %s\n" % (asked[0], "there" if os.path.isdir(folder) else "gone"))
sys.exit(0)
END
cat >"$build/bin/orvo_server" <<'END'
#!/usr/bin/env bash
trap 'exit 0' TERM
echo "listening on 9300"
while :; do sleep 0.05; done
END
chmod +x "$build/bin/Game" "$build/bin/orvo_server"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

for how in TERM:script HUP:script INT:group; do
  signal=${how%%:*}
  target=${how##*:}
  rm -f "$work/game.started" "$work/game.ended"
  rm -rf "$work/tmp"/orvo-run.*
  # A session of its own, so that the group can be signalled as a terminal signals it.
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" ORVO_SCRIPT= \
    setsid bash "$run_script" "$build" >"$work/out.txt" 2>&1 </dev/null &
  script=$!
  for _ in $(seq 200); do
    [ -e "$work/game.started" ] && break
    sleep 0.05
  done
  [ -e "$work/game.started" ] || fail "$signal: the game did not start: $(cat "$work/out.txt")"
  if [ "$target" = group ]; then kill -s "$signal" -- "-$script"; else kill -s "$signal" "$script"; fi
  status=0
  wait "$script" || status=$?
  [ "$status" -eq 0 ] || fail "$signal: the run ended with status $status: $(cat "$work/out.txt")"
  grep -q "folder there" "$work/game.ended" 2>/dev/null ||
    fail "$signal: the game did not end in its order before its folder went: $(cat "$work/game.ended" 2>/dev/null)"
  if grep -q "cannot remove" "$work/out.txt"; then fail "$signal: $(cat "$work/out.txt")"; fi
  game=$(cat "$work/game.started" 2>/dev/null || true)
  if [ -n "$game" ] && kill -0 "$game" 2>/dev/null; then
    fail "$signal: the game still runs after the run ended"
    kill -KILL "$game" 2>/dev/null || true
  fi
  for folder in "$work/tmp"/orvo-run.*; do
    [ -e "$folder/data" ] && fail "$signal: the run's copy of the data is left: $folder/data"
    [ -e "$folder/Replay/ending.9" ] || fail "$signal: what the game wrote as it ended is not kept in $folder"
  done
done

[ "$failed" -eq 0 ] && echo "run.sh waits for its game to end on a signal before removing the data copy"
exit "$failed"
