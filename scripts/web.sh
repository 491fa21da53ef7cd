#!/usr/bin/env bash
# Builds the browser version (WebAssembly + WebGL 2) into build/web/site: installs Debian's emscripten and
# chromium, builds the libraries the game links (SDL2, Bullet, FreeType, SQLite, stb, tinyobjloader) from
# Debian's own source packages into a cache outside the tree, then the CMake preset "web".
# Idempotent: a second run only rebuilds what changed. VELMORA_WEB_JOBS sets the build jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VELMORA_WEB_JOBS:-$(nproc)}
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}
prefix=$cache/prefix
sources=$cache/src
# emscripten's JS tools need Debian's node modules (acorn, ...); node's own fetch would break emscripten's loader.
export NODE_PATH=/usr/share/nodejs

step() { echo "web: $*"; }

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# --- Debian packages --------------------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev tcl cmake ninja-build python3
          nlohmann-json3-dev libglm-dev libstb-dev libtinyobjloader-dev libopenal-dev
          fonts-dejavu-core fonts-vlgothic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node from elsewhere (with its own npm) serves as well as Debian's.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Debian source packages --------------------------------------------------------------------------------
# apt-get source needs deb-src lines; add them for the mirror and suites the system already uses.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  local list=/etc/apt/sources.list.d/debian.sources uri suites
  uri=$(sed -n 's/^URIs: *//p' "$list" 2>/dev/null | head -1)
  suites=$(sed -n 's/^Suites: *//p' "$list" 2>/dev/null | head -1)
  uri=${uri:-http://deb.debian.org/debian}
  suites=${suites:-bookworm bookworm-updates}
  step "adding deb-src lines for $uri ($suites)"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suites" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/velmora-web-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks (with Debian's patches) the source package $1 under $sources and prints its folder.
fetch_source() {
  local package=$1 folder
  folder=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" 2>/dev/null | head -1)
  if [ -z "$folder" ]; then
    ensure_deb_src
    mkdir -p "$sources"
    (cd "$sources" && apt-get source -qq "$package" >/dev/null 2>&1) || { echo "web: apt-get source $package failed" >&2; exit 1; }
    folder=$(find "$sources" -maxdepth 1 -type d -name "$package-[0-9]*" | head -1)
  fi
  echo "$folder"
}

mkdir -p "$prefix/include" "$prefix/lib"
built() { [ -f "$prefix/.built-$1" ]; }
mark_built() { touch "$prefix/.built-$1"; }

# Configures, builds and installs a CMake project for the browser into the prefix: emcmake_install NAME SOURCE ARGS...
emcmake_install() {
  local name=$1 src=$2
  shift 2
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$cache/build/$name" -j "$jobs" >/dev/null
  cmake --install "$cache/build/$name" >/dev/null
  mark_built "$name"
}

if ! built sdl2; then
  step "building SDL2 from Debian's libsdl2"
  emcmake_install sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
fi

if ! built bullet; then
  step "building Bullet (LinearMath, BulletCollision, BulletDynamics) from Debian's bullet"
  src=$(fetch_source bullet)
  emcmake cmake -S "$src" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$cache/build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
  find "$cache/build/bullet/src" -name '*.a' -exec cp {} "$prefix/lib/" \;
  # The same include layout as Debian's libbullet-dev (<btBulletDynamicsCommon.h>, <LinearMath/...>).
  (cd "$src/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  mark_built bullet
fi

if ! built freetype; then
  step "building FreeType from Debian's freetype (optional codecs off)"
  emcmake_install freetype "$(fetch_source freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

if ! built sqlite; then
  step "building SQLite's amalgamation from Debian's sqlite3 (no threads)"
  src=$(fetch_source sqlite3)
  work=$cache/build/sqlite
  mkdir -p "$work"
  (cd "$work" && "$src/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite3.h" "$prefix/include/"
  mark_built sqlite
fi

if ! built headers; then
  step "compiling stb and tinyobjloader from Debian's headers"
  work=$cache/build/headers
  mkdir -p "$work"
  # Debian's libstb is these implementations; stb_vorbis's is its header without STB_VORBIS_HEADER_ONLY.
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n#include <stb/stb_vorbis.h>\n' > "$work/stb.c"
  printf '#define TINYOBJLOADER_IMPLEMENTATION\n#include <tiny_obj_loader.h>\n' > "$work/tinyobjloader.cc"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_vorbis.h "$prefix/include/stb/"
  cp /usr/include/tiny_obj_loader.h "$prefix/include/"
  cp -r /usr/include/nlohmann /usr/include/glm "$prefix/include/"
  # emscripten's OpenAL has the core headers; the engine also names OpenAL Soft's extensions, which it asks for
  # at run time (the browser's has none of them).
  mkdir -p "$prefix/include/AL"
  for header in alext.h efx.h; do
    { printf '#pragma once\n#include <AL/al.h>\n#include <AL/alc.h>\n'
      printf '#ifndef AL_APIENTRY\n#define AL_APIENTRY\n#endif\n#ifndef ALC_APIENTRY\n#define ALC_APIENTRY\n#endif\n'
      sed -e 's|#include "\(alc\{0,1\}\.h\)"|#include <AL/\1>|' -e 's|#include "efx.h"|#include <AL/efx.h>|' "/usr/include/AL/$header"
    } > "$prefix/include/AL/$header"
  done
  emcc -O2 -w -I"$prefix/include" -c "$work/stb.c" -o "$work/stb.o"
  em++ -O2 -w -I"$prefix/include" -c "$work/tinyobjloader.cc" -o "$work/tinyobjloader.o"
  emar rcs "$prefix/lib/libstb.a" "$work/stb.o"
  emar rcs "$prefix/lib/libtinyobjloader.a" "$work/tinyobjloader.o"
  mark_built headers
fi

# --- the game ------------------------------------------------------------------------------------------------
step "building the preset 'web' (libraries in $prefix)"
VELMORA_WEB_PREFIX=$prefix cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

# --- the browser test's driver -------------------------------------------------------------------------------
if [ ! -d tests/web/node_modules/playwright-core ]; then
  step "installing playwright-core (no browser download: the test uses Debian's chromium)"
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
wasm_gzip=$(gzip -9 -c build/web/site/index.wasm | wc -c)
step "index.wasm: $(($(stat -c %s build/web/site/index.wasm) / 1024)) KiB, $((wasm_gzip / 1024)) KiB gzipped"
step "done: $root/build/web/site (serve it with: python3 -m http.server -d build/web/site 8080)"
