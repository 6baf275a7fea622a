#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang
  libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev
  libxml2-dev zlib1g-dev libminizip-dev libfreetype-dev
  libogg-dev libvorbis-dev libjpeg-dev libpng-dev libtiff-dev libdevil-dev libgif-dev
  python3-dev libsdl2-dev libpcre2-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl1 libgl1
  fonts-dejavu-core fonts-wqy-microhei
  xvfb libxtst6
)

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
