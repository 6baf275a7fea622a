#!/usr/bin/env bash
# Every program in the build's program folder answers --help with its usage and --version with
# its name and the project's version, on standard output, with status 0, and writes nothing: run
# in an empty folder with a home, XDG folders and a temporary folder of its own, each stays
# empty. A program that writes where it is told refuses an output path that starts with '-' (an
# option in the wrong place) and writes nothing either.
# usage: ProgramInfoTest.sh VERSION BIN_FOLDER EXPECTED_PROGRAM...
set -u
version=$1
bin=$(cd "$2" && pwd)
shift 2
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/program-info.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs a program in a fresh empty folder with a fresh home; prints its output; its status is the
# program's. What it left anywhere in those folders is in $scratch/left.
run_bare() {
  rm -rf "$scratch/run"
  mkdir -p "$scratch/run/cwd" "$scratch/run/home" "$scratch/run/tmp" "$scratch/run/xdg"
  local status=0
  (cd "$scratch/run/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    HOME="$scratch/run/home" TMPDIR="$scratch/run/tmp" XDG_RUNTIME_DIR="$scratch/run/xdg" \
    XDG_CONFIG_HOME="$scratch/run/home/config" XDG_DATA_HOME="$scratch/run/home/share" \
    XDG_STATE_HOME="$scratch/run/home/state" XDG_CACHE_HOME="$scratch/run/home/cache" \
    "$@" </dev/null 2>"$scratch/err") || status=$?
  (cd "$scratch/run" && find . -mindepth 2 | sort) >"$scratch/left"
  return $status
}

programs=()
for file in "$bin"/*; do
  [ -f "$file" ] && [ -x "$file" ] || continue
  case "$file" in *.so) continue ;; esac
  programs+=("$file")
done
for expected in "$@"; do
  [ -x "$bin/$expected" ] || fail "$expected is not in $bin"
done
[ ${#programs[@]} -gt 0 ] || fail "no program in $bin"

for program in "${programs[@]}"; do
  name=$(basename "$program")
  help=$(run_bare "$program" --help)
  status=$?
  if [ $status -ne 0 ] || [ "${help#usage: }" = "$help" ]; then
    fail "$name --help: status $status, said: ${help:0:80} $(head -c 200 "$scratch/err")"
  fi
  [ -s "$scratch/left" ] && fail "$name --help wrote: $(head -n 5 "$scratch/left" | tr '\n' ' ')"
  said=$(run_bare "$program" --version)
  status=$?
  if [ $status -ne 0 ] || [ "$said" != "$name $version" ]; then
    fail "$name --version: status $status, said: ${said:0:80} $(head -c 200 "$scratch/err")"
  fi
  [ -s "$scratch/left" ] && fail "$name --version wrote: $(head -n 5 "$scratch/left" | tr '\n' ' ')"
done

# An output path that starts with '-' is refused (status 2) and nothing is written.
mkdir -p "$scratch/input"
echo "<a/>" >"$scratch/input/a.xml"
refused=(
  "orvo_gb2312gen -h"
  "orvo_gb2312gen --output"
  "orvo_demogen -h"
  "orvo_packwriter -o $scratch/input"
  "orvo_xdbwriter -o $scratch/input"
  "orvo_server --log -x"
  "orvo_server --database -x"
)
for line in "${refused[@]}"; do
  read -r -a words <<<"$line"
  name=${words[0]}
  [ -x "$bin/$name" ] || continue
  run_bare "$bin/$name" "${words[@]:1}" >/dev/null
  status=$?
  [ $status -eq 2 ] || fail "$line: status $status, not 2"
  [ -s "$scratch/left" ] && fail "$line wrote: $(head -n 5 "$scratch/left" | tr '\n' ' ')"
done
# An option is never taken for the bring-up's data folder.
if [ -x "$bin/orvo_bringup" ]; then
  run_bare "$bin/orvo_bringup" --frobnicate >/dev/null
  status=$?
  [ $status -eq 2 ] || fail "orvo_bringup --frobnicate: status $status, not 2"
fi
[ $failed -eq 0 ] && echo "all ${#programs[@]} programs in $bin answer --help and --version and write nothing"
exit $failed
