#!/usr/bin/env bash
# `make run`'s script on a build folder of stand-ins: the real starter, a game and a server that
# look, while the run goes on, at the environments of the processes of the run (the script, the
# starter, the game, the server) and at the descriptors they hold. A scripted log-on's password
# must reach the game through its descriptor and be readable in no environment; the server has
# no descriptor of it. A run without a password hands none on.
#   RunTest.sh <scripts/run.sh> <orvo_gamestart>
set -euo pipefail
run_script=$1
starter=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
secret="run-test-secret-$$-$RANDOM"
build="$work/build"
mkdir -p "$build/bin" "$build/data/demo" "$work/run"
: >"$build/data/demo/Resources.xml"
echo "Local 127.0.0.1 9300" >"$build/data/demo/server.cfg"
ln -s "$starter" "$build/bin/orvo_gamestart"

# What a stand-in finds in the environment of a process, and the parent of a process.
cat >"$work/look.sh" <<END
secret='$secret'
look() { # <pid> <who>
  if grep -qaF "\$secret" "/proc/\$1/environ"; then echo "\$2 keeps the password in its environment"; fi
}
parent_of() { sed 's/.*) //' "/proc/\$1/stat" | cut -d' ' -f2; }
END

# The game: the password from its descriptor (first, before this shell opens descriptors of its
# own), then its environment, its starter's and that of the script above them.
cat >"$build/bin/Game" <<END
#!/usr/bin/env bash
got=
if [ -n "\${ORVO_LOGIN_PASSWORD_FD:-}" ]; then IFS= read -r got <&"\$ORVO_LOGIN_PASSWORD_FD" || true; fi
. '$work/look.sh'
{
  look \$\$ game
  look \$PPID starter
  script=\$(parent_of \$PPID)
  tr '\\0' '\\n' <"/proc/\$script/cmdline" | grep -qxF '$run_script' || echo "the starter's parent is not the script"
  look "\$script" script
  [ -z "\$got" ] || echo "the game read: \$got"
  echo "game ran"
} >'$work/game.txt'
END

# The server: the descriptors it holds (first, as in the game) and its environment, then it
# serves until it is told to stop.
cat >"$build/bin/orvo_server" <<END
#!/usr/bin/env bash
held=
if [ -n "\${ORVO_LOGIN_PASSWORD_FD:-}" ] && [ -e "/proc/\$\$/fd/\$ORVO_LOGIN_PASSWORD_FD" ]; then held=1; fi
. '$work/look.sh'
trap 'exit 0' TERM
{
  look \$\$ server
  [ -z "\$held" ] || echo "the server holds the password's descriptor"
  echo "server ran"
} >'$work/server.txt'
echo "listening on 9300"
while :; do sleep 0.05; done
END
chmod +x "$build/bin/Game" "$build/bin/orvo_server"

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}
run() { # <output> [variable=value...]
  local output=$1
  shift
  rm -f "$work/game.txt" "$work/server.txt"
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work" ORVO_LOGIN_ACCOUNT=player1 "$@" \
    bash "$run_script" "$build" >"$output" 2>&1 || fail "the run ended with status $?: $(cat "$output")"
  grep -q 'game ran' "$work/game.txt" 2>/dev/null || fail "the game did not run: $(cat "$output")"
  grep -q 'server ran' "$work/server.txt" 2>/dev/null || fail "the server did not run: $(cat "$output")"
}

run "$work/with.txt" ORVO_LOGIN_PASSWORD="$secret"
if grep -q 'keeps\|holds\|not the script' "$work/game.txt" "$work/server.txt"; then
  fail "$(cat "$work/game.txt" "$work/server.txt")"
fi
grep -qxF "the game read: $secret" "$work/game.txt" || fail "the game did not get the password: $(cat "$work/game.txt")"

run "$work/without.txt"
if grep -q 'the game read' "$work/game.txt"; then fail "a password was handed on without one given"; fi

[ "$failed" -eq 0 ] && echo "run.sh hands the password on without keeping it"
exit "$failed"
