#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need. Idempotent: quick when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libbullet-dev
  libsdl2-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libstb-dev libtinyobjloader-dev
  libopenal-dev
  fonts-dejavu-core fonts-vlgothic
  xvfb xauth
  mono-runtime mono-mcs
  valgrind
  python3
  libompl-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
