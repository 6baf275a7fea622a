#!/usr/bin/env bash
# The launcher's road on the demo data: an installation of the build in a run folder of its own
# (the programs, libraries and data, the game as game.bin), a local update server for it on
# loopback (python3's http.server on ORVO_UPDATE_PORT, 9322 by default) whose file list brings
# one new file, the local game server (ORVO_SERVER_PORT, 9300 by default), and `launch` started
# from this terminal. With a display its window shows the update, then the game's log-on window;
# without one it reports on standard error and the game asks at this terminal. The run ends when
# the game and the launcher have; the servers stop with it, the installation and the update
# server's files go, and the run's logs stay in its folder.
set -euo pipefail
build=${1:-build}
for needed in "$build/bin/launch" "$build/bin/Game" "$build/data/demo/Resources.xml"; do
  [ -e "$needed" ] || { echo "$needed is missing: build first (make build)" >&2; exit 1; }
done
command -v python3 >/dev/null || { echo "the update server needs python3" >&2; exit 1; }
run=$(mktemp -d "${TMPDIR:-/tmp}/orvo-launch.XXXXXX")
install="$run/install" updates="$run/updates"
echo "this run's files: $run"
mkdir -p "$install" "$updates"
cp -R -L "$build/data/demo/." "$install/"
cp -a "$build/bin/launch" "$build/bin/libOrvoGL.so" "$build/bin/_orvo.so" "$build/bin/_orvogui.so" \
  "$build/bin/fonts" "$build/bin/halm" "$install/"
cp "$build/bin/Game" "$install/game.bin"

update_port=${ORVO_UPDATE_PORT:-9322}
game_port=${ORVO_SERVER_PORT:-9300}
# The installation asks the update server; the server's copy of the configuration names no other
# server, so the file list and the files come from it too. The list brings the notes below.
cat >"$install/launch.conf" <<CONF
<UpdateConfiguration>
  <Server Protocol="http" Host="127.0.0.1" Path="/" Port="$update_port"/>
</UpdateConfiguration>
CONF
echo "<UpdateConfiguration/>" >"$updates/launch.conf"
printf 'This file came from the local update server of scripts/launch.sh.\n' >"$updates/update-notes.txt"
size=$(stat -c %s "$updates/update-notes.txt")
md5=$(md5sum "$updates/update-notes.txt" | cut -d' ' -f1)
cat >"$updates/filelist.xml" <<LIST
<FileList Version="1.0.0">
  <File Path="update-notes.txt" Md5="$md5" Size="$size"/>
</FileList>
LIST
if [ -f "$install/server.cfg" ]; then
  sed -i -E "s/^(Local [^ ]+) [0-9]+\$/\\1 $game_port/" "$install/server.cfg"
fi

# Whether the launcher's copy or the game still runs from the installation.
running() {
  for exe in /proc/[0-9]*/exe; do
    case "$(readlink "$exe" 2>/dev/null)" in
      "$install/launch_" | "$install/game.bin") return 0 ;;
    esac
  done
  return 1
}
pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  # What runs from the installation ends first (Ctrl+C reaches it too), a bounded wait.
  for _ in $(seq 100); do running || break; sleep 0.3; done
  rm -rf "$install" "$updates"
  echo "this run's logs: $run"
}
trap stop_all EXIT
python3 -m http.server "$update_port" --bind 127.0.0.1 --directory "$updates" >"$run/updates.log" 2>&1 &
pids+=($!)
"$build/bin/orvo_server" --port "$game_port" --data "$build/bin/server-data" --log "$run/server.log" \
  >"$run/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  if grep -q listening "$run/server.out" && grep -q "Serving HTTP" "$run/updates.log"; then break; fi
  sleep 0.1
done
grep -q listening "$run/server.out" || { echo "the game server did not start:" >&2; cat "$run/server.out" >&2; exit 1; }
grep -q "Serving HTTP" "$run/updates.log" || { echo "the update server did not start:" >&2; cat "$run/updates.log" >&2; exit 1; }
echo "update server on 127.0.0.1 port $update_port, game server on port $game_port"

status=0
"$install/launch" || status=$?
echo "launch ended with status $status"
# With a display launch hands over to its copy and ends at once: the run lasts as long as the
# launcher's copy and the game do.
# (The copy hands over to the game as it ends: a few looks in a row must find neither.)
misses=0
while [ $misses -lt 6 ]; do
  if running; then misses=0; else misses=$((misses + 1)); fi
  sleep 0.5
done
exit "$status"
