#!/usr/bin/env bash
# Builds the libraries the show links, for WebAssembly, from Debian's source
# packages of the versions the native build uses: SDL2, SDL2_mixer (MP3
# through its own dr_mp3) and libjpeg-turbo. Nothing is fetched from anywhere
# but Debian's archive, and no source lands in the repository.
#
# Each library is built once into a folder named by its package version and
# the emscripten version, and reused while both stay the same.
# Usage: scripts/web-deps.sh [CACHE]   (default: build-web-deps/ in the repository)
# Prints the install prefix (headers and .a files) on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${1:-$root/build-web-deps}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
source "$root/scripts/web-env.sh"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
jobs=${SHOW_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}

# The version of the source package behind an installed -dev package: the
# wasm build follows what the native build links.
source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

emcc_version=$(emcc -dumpversion)

# apt-get source needs a deb-src entry: a copy of the system's own entries,
# so the sources come from the same archive (and snapshot) as the packages.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local from=/etc/apt/sources.list.d/debian.sources
  local to=/etc/apt/sources.list.d/show-web-deb-src.sources
  if [ -f "$from" ]; then
    sed -E 's/^Types:.*/Types: deb-src/' "$from" | $sudo tee "$to" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    to=/etc/apt/sources.list.d/show-web-deb-src.list
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$to" >/dev/null
  else
    echo "web-deps: no Debian sources entry to copy a deb-src entry from" >&2
    exit 1
  fi
  echo "web-deps: added $to"
  $sudo apt-get update -qq
}

# Unpacks source package $1 at version $2 into $cache/src/$1-$2 (once).
unpack_source() {
  local name=$1 version=$2
  # No epoch in paths: make cannot take a ':' in a file name.
  local dir=$cache/src/$name-${version#*:}
  if [ -f "$dir/.unpacked" ]; then echo "$dir"; return; fi
  ensure_deb_src >&2
  rm -rf "$dir" "$cache/download/$name"
  mkdir -p "$cache/download/$name" "$cache/src"
  (cd "$cache/download/$name" && apt-get source --download-only -qq "$name=$version" >&2)
  local dsc
  dsc=$(ls "$cache/download/$name"/*.dsc | head -n 1)
  dpkg-source --no-check -x "$dsc" "$dir" >&2
  touch "$dir/.unpacked"
  echo "$dir"
}

# Configures, builds and installs one CMake project for wasm.
# build_cmake NAME VERSION [cmake options...]
build_cmake() {
  local name=$1 version=$2
  shift 2
  local key=$name-${version#*:}-emcc$emcc_version
  local prefix=$cache/prefix
  if [ -f "$cache/stamps/$key" ]; then
    echo "web-deps: $name $version (cached)" >&2
    return
  fi
  local src
  src=$(unpack_source "$name" "$version")
  echo "web-deps: building $name $version for wasm" >&2
  local build=$cache/build/$key
  rm -rf "$build"
  mkdir -p "$cache/build"
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    "${SHOW_WEB_CMAKE_ARGS[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$build.configure.log" 2>&1 || { tail -n 40 "$build.configure.log" >&2; exit 1; }
  cmake --build "$build" -j"$jobs" >"$build.build.log" 2>&1 || { tail -n 40 "$build.build.log" >&2; exit 1; }
  cmake --install "$build" >"$build.install.log" 2>&1 || { tail -n 40 "$build.install.log" >&2; exit 1; }
  mkdir -p "$cache/stamps"
  touch "$cache/stamps/$key"
}

# SHOW_WEB_DEPS_ONLY="libjpeg-turbo ...": build only those (the others as cached).
wanted() {
  [ -z "${SHOW_WEB_DEPS_ONLY:-}" ] || [[ " $SHOW_WEB_DEPS_ONLY " == *" $1 "* ]]
}

build_jpeg() {
  wanted libjpeg-turbo || return 0
  build_cmake libjpeg-turbo "$(source_version libturbojpeg0-dev)" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF
}

# libjpeg-turbo needs nothing of the others: it builds while SDL configures.
build_jpeg &
jpeg=$!
wanted libsdl2 && build_cmake libsdl2 "$(source_version libsdl2-dev)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
wanted libsdl2-mixer && build_cmake libsdl2-mixer "$(source_version libsdl2-mixer-dev)" \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2_DIR="$cache/prefix/lib/cmake/SDL2"
wait "$jpeg"

echo "$cache/prefix"
