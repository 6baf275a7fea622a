#!/usr/bin/env bash
# The C++ sources against the repository's .clang-format. With no argument every tracked source
# is checked (a few seconds); with a revision, only the sources changed since it, as a developer
# checks a branch before landing it: scripts/check-format.sh main
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh test brings it)" >&2
  exit 2
fi

pattern='\.(c|cc|cpp|h|hpp|inl)$'
if [ $# -gt 0 ]; then
  files=$(git diff --name-only --diff-filter=d "$1" -- | grep -E "$pattern" || true)
else
  files=$(git ls-files | grep -E "$pattern" || true)
fi
[ -n "$files" ] || { echo "check-format: no sources to check"; exit 0; }

bad=$(printf '%s\n' "$files" | xargs -P"$(nproc)" -n40 clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: these sources differ from .clang-format (clang-format -i FILE mends them):"
  printf '  %s\n' $bad
  exit 1
fi
echo "check-format: $(printf '%s\n' "$files" | wc -l) sources as .clang-format has them"
