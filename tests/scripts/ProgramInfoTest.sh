#!/usr/bin/env bash
# Every program a user runs answers --help with its usage and --version with its name and the
# project's version, on standard output, with status 0, and starts nothing else.
# usage: ProgramInfoTest.sh VERSION PROGRAM...
set -u
version=$1
shift
failed=0
for program in "$@"; do
  name=$(basename "$program")
  help=$(SDL_VIDEODRIVER=dummy "$program" --help </dev/null 2>/dev/null)
  status=$?
  if [ $status -ne 0 ] || [ "${help#usage: }" = "$help" ]; then
    echo "FAIL: $name --help: status $status, said: ${help:0:80}"
    failed=1
  fi
  said=$(SDL_VIDEODRIVER=dummy "$program" --version </dev/null 2>/dev/null)
  status=$?
  if [ $status -ne 0 ] || [ "$said" != "$name $version" ]; then
    echo "FAIL: $name --version: status $status, said: $said"
    failed=1
  fi
done
# An option is never taken for the bring-up's data folder.
bringup=""
for program in "$@"; do [ "$(basename "$program")" = orvo_bringup ] && bringup=$program; done
if [ -n "$bringup" ]; then
  "$bringup" --frobnicate >/dev/null 2>&1
  status=$?
  if [ $status -ne 2 ]; then echo "FAIL: orvo_bringup --frobnicate: status $status, not 2"; failed=1; fi
fi
[ $failed -eq 0 ] && echo "every program answers --help and --version"
exit $failed
