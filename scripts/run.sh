#!/usr/bin/env bash
# Runs the main program on the bundled demo data.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ -x "$build/bin/Game" ]; then
  exec "$build/bin/Game" -window
fi
exec "$build/bin/orvo_bringup" "$root/data/demo"
