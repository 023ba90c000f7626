#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for a browser into build-web/: haulix.html, .js, .wasm and .data.
#
# Every library comes from Debian's source packages, built once for WebAssembly into
# build-web/deps (a second run skips what is there). Needs Debian's emscripten package and a
# deb-src entry, which this script adds when there is none.
#
#   bash tools/web.sh            build the page
#   bash tools/web.sh serve      build it, then serve it on http://127.0.0.1:8000/haulix.html
#   bash tools/web.sh test       build it, check its sine and cosine against the desktop's record,
#                                then play it in headless Chromium (tests/web); options
#                                after "test" go to the browser test (--desktop HAULIX compares runs)
#
# JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${HAULIX_WEB_BUILD:-$root/build-web}
deps=$out/deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
# Debian's emscripten runs its helpers with the system node, which finds Debian's modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

say() { echo "web: $*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

need_tools() {
    local missing=()
    command -v emcmake >/dev/null || missing+=(emscripten)
    command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
    command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
    if [ ${#missing[@]} -gt 0 ]; then
        say "installing ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    bash "$root/tools/setup.sh"
}

# apt-get source needs a deb-src line: a copy of the system's own Debian entry.
ensure_deb_src() {
    if grep -qs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
        return
    fi
    say "adding a deb-src entry beside /etc/apt/sources.list.d/debian.sources"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    as_root apt-get update -q >&2
}

# fetch <source package>: unpacks it under deps/src and prints its folder.
fetch() {
    local pkg=$1 dir
    mkdir -p "$deps/src"
    dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n1)
    if [ -z "$dir" ]; then
        ensure_deb_src
        # A mirror may lack the newest version's files: then an older one of the release.
        if ! (cd "$deps/src" && apt-get source -q "$pkg" >&2); then
            for version in $(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -ru); do
                (cd "$deps/src" && apt-get source -q "$pkg=$version" >&2) && break
            done
        fi
        dir=$(find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -n1)
    fi
    [ -n "$dir" ] || { say "no source folder for $pkg"; exit 1; }
    echo "$dir"
}

# build <name> <source package> <cmake options>...: a static Release build into the prefix,
# skipped once its stamp exists.
build() {
    local name=$1 pkg=$2
    shift 2
    local stamp=$deps/$name.done
    if [ -f "$stamp" ]; then
        return
    fi
    local src
    src=$(fetch "$pkg")
    say "building $name from $(basename "$src")"
    rm -rf "$deps/build-$name"
    emcmake cmake -S "$src" -B "$deps/build-$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH=/ \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/$name.log"
    cmake --build "$deps/build-$name" -j "$jobs" >>"$deps/$name.log"
    cmake --install "$deps/build-$name" >>"$deps/$name.log"
    touch "$stamp"
}

# zlib's own build always adds a Windows resource file, which Debian's source leaves out: its
# library is the handful of C files, compiled directly.
build_zlib() {
    local stamp=$deps/zlib.done
    [ -f "$stamp" ] && return
    local src
    src=$(fetch zlib)
    say "building zlib from $(basename "$src")"
    rm -rf "$deps/build-zlib"
    mkdir -p "$deps/build-zlib" "$prefix/lib" "$prefix/include"
    # A CMake run over the folder renames zconf.h.
    cp "$(ls "$src/zconf.h" "$src/zconf.h.included" 2>/dev/null | head -n1)" "$deps/build-zlib/zconf.h"
    local objects=()
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -I"$deps/build-zlib" -c "$src/$file.c" -o "$deps/build-zlib/$file.o"
        objects+=("$deps/build-zlib/$file.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp "$src/zlib.h" "$deps/build-zlib/zconf.h" "$prefix/include/"
    touch "$stamp"
}

need_tools
mkdir -p "$deps"
start=$(date +%s)

build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_zlib
# On the one zlib: freetype's own copy would clash with it at link time.
build freetype freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# PNG through the library's own decoder: no libpng to build.
build sdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF
# Its package file asks for libpng even when its own decoder reads PNGs.
sed -i 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
    "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
build sdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# WAV and MP3 only, both with the library's own decoders.
build sdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
# Its Release build adds -ffast-math; the desktop's Debian library is built without it, and a
# level must come out the same in both. Its sine and cosine are the game's (engine/math).
build chipmunk-game-trig chipmunk -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DINSTALL_STATIC=ON \
    -DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=-O2 -Dsin=haulix_sin -Dcos=haulix_cos -Dsincos=haulix_sincos"
build pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
# Headers only: the install gives CMake its package file.
build nlohmann-json nlohmann-json3 -DJSON_BuildTests=OFF

say "dependencies ready after $(($(date +%s) - start)) s"

emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH=/ \
    -DHAULIX_BUILD_TESTS=OFF -DHAULIX_BUILD_BENCH=OFF >"$out/configure.log"
cmake --build "$out" -j "$jobs" --target haulix trig_sample
say "built $out/haulix.html after $(($(date +%s) - start)) s"

case "${1:-}" in
serve)
    say "serving on http://127.0.0.1:8000/haulix.html (Ctrl-C stops)"
    cd "$out" && exec python3 -m http.server --bind 127.0.0.1 8000
    ;;
test)
    # The game's sine and cosine must give the bits the desktop suite holds them to.
    node "$out/tests/engine/math/trig_sample.js" | diff - "$root/tests/engine/math/trig-sample.txt" ||
        { say "sine and cosine differ from the desktop build's"; exit 1; }
    say "sine and cosine give the desktop build's bits"
    command -v chromium >/dev/null ||
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends chromium
    exec python3 "$root/tests/web/play_in_browser.py" "$out" "${@:2}"
    ;;
esac
