#!/usr/bin/env bash
# orvo_match only reads the data folder it plays: a match with its replay played back leaves
# every file of the folder as it was and adds none, and the folder of the run's own, made
# below TMPDIR, goes when the program ends.
#   MatchFolderTest.sh <orvo_match> <data folder>
set -euo pipefail
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvo-match-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -R -L "$2" "$work/data"
mkdir "$work/tmp"

listing() { (cd "$work/data" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)

failed=0
TMPDIR="$work/tmp" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORVO_RENDER=headless \
  "$program" "$work/data" --matches 1 --seconds 8 --replay >"$work/match.out" 2>&1 || {
  echo "FAIL: orvo_match failed:" >&2
  tail -20 "$work/match.out" >&2
  failed=1
}
grep -q "match 1 replay: the same" "$work/match.out" || { echo "FAIL: no replay played back" >&2; failed=1; }
after=$(listing)
if [ "$before" != "$after" ]; then
  echo "FAIL: the data folder changed:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  failed=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "FAIL: the run's own folder stayed: $(ls -A "$work/tmp")" >&2
  failed=1
fi
[ $failed -eq 0 ] && echo "orvo_match left its data folder as it was"
exit $failed
