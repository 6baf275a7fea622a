#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those that are missing, by group:
#   play   what building and playing the game needs (make run, make launch)
#   test   what the tests need beside it (make test): GoogleTest, an X server for the window
#          tests, clang-format for the sources' format check (scripts/check-format.sh),
#          desktop-file-utils for the installation's desktop entry
#   fuzz   the fuzz build's compiler (.ci/run)
#   bench  what the benchmarks need (a build with -DORVO_BENCH=ON): Google Benchmark, Bullet, and
#          GoogleTest, whose assertions some of them share with the tests' fixtures
# usage: install-deps.sh [group...]   (play when none is named)
set -euo pipefail

play=(
  build-essential cmake ninja-build pkg-config ccache
  libxml2-dev zlib1g-dev libminizip-dev libfreetype-dev
  libogg-dev libvorbis-dev libjpeg-dev libpng-dev libtiff-dev libdevil-dev libgif-dev
  python3-dev libsdl2-dev libpcre2-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
  fonts-dejavu-core fonts-wqy-microhei
)
test=(libgtest-dev libgmock-dev xvfb libxtst6 clang-format desktop-file-utils)
fuzz=(clang)
bench=(libbenchmark-dev libbullet-dev libgtest-dev)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(play)
packages=()
for group in "${groups[@]}"; do
  case "$group" in
    play) packages+=("${play[@]}") ;;
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    *) echo "install-deps.sh: no group \"$group\" (play, test, fuzz, bench)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
