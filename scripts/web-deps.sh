#!/usr/bin/env bash
# Builds the web build's libraries from Debian's source packages with emscripten, into a cache
# outside the clone keyed by the toolchain's and the sources' versions. Prints the prefix.
# Debian's emscripten ships no SDL ports and may not download them, hence the sources.
# Only the main suite: the mirror here serves no security sources.
# Usage: scripts/web-deps.sh            (SALON_WEB_CACHE overrides the cache folder)
set -euo pipefail
cache=${SALON_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/salon-web}
jobs=${JOBS:-$(nproc)}
sources=(zlib pixman pugixml freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf)
log() { echo "web-deps: $*" >&2; }
# Emscripten's tools find their node modules (acorn, ...) only here when node is not Debian's own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# A private apt configuration gives the source packages without touching /etc/apt.
apt_root=$cache/apt
mkdir -p "$apt_root"/{lists/partial,archives/partial,parts,prefs}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_root/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
EOF
cat >"$apt_root/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_root/sources.list";
Dir::Etc::SourceParts "$apt_root/parts";
Dir::Etc::PreferencesParts "$apt_root/prefs";
Dir::State::Lists "$apt_root/lists";
Dir::Cache "$apt_root";
Dir::Cache::Archives "$apt_root/archives";
APT::Sandbox::User "root";
EOF
export APT_CONFIG=$apt_root/apt.conf
if ! apt-get update -qq 2>"$apt_root/update.err"; then
  log "could not refresh the source lists: $(tail -1 "$apt_root/update.err")"
fi

versions="emcc $(emcc -dumpversion) recipe $(sha256sum "$0" | cut -c1-12)"
for s in "${sources[@]}"; do
  v=$(apt-cache showsrc "$s" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1)
  [ -n "$v" ] || { log "no source package $s (is the network there?)"; exit 1; }
  versions+=" $s=$v"
done
key=$(echo "$versions" | sha256sum | cut -c1-16)
prefix=$cache/deps-$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

log "building the libraries into $prefix ($versions)"
# What an interrupted build left goes; finished builds of other versions stay for their clones.
for d in "$cache"/deps-*; do [ -f "$d/.done" ] || rm -rf "$d"; done
rm -rf "$cache"/work-*
work=$cache/work-$key
mkdir -p "$work" "$prefix"/{include,lib/pkgconfig}
echo "$versions" >"$prefix/versions.txt"
cd "$work"
for s in "${sources[@]}"; do
  v=${versions##* "$s"=}
  v=${v%% *}
  if ! apt-get source -qq "$s=$v" >"$s.log" 2>&1; then
    # The mirror may lack a package's Debian diff: then build the upstream tarball alone.
    apt-get source -qq --tar-only "$s=$v" >>"$s.log" 2>&1 || { cat "$s.log" >&2; exit 1; }
    mkdir -p "$s-orig"
    tar -xf "$(ls "${s}"_*.orig.tar.* | grep -v 'orig-' | head -1)" -C "$s-orig"
    u=${v#*:}
    mv "$s-orig"/* "$s-${u%-*}"
  fi
done
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

# pixman has no SIMD code for wasm: at -O3 with wasm's SIMD the compiler vectorises its C loops,
# which makes the carousel's drawing about four times faster in node.
flags="-O3 -msimd128"
cm() {  # cm SOURCE_DIR [CMAKE OPTIONS...]: configure, build and install one CMake project
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >"$src.cmake.log" 2>&1 ||
    { tail -40 "$src.cmake.log" >&2; exit 1; }
  cmake --build "$src/build-web" -j "$jobs" >"$src.build.log" 2>&1 || { tail -40 "$src.build.log" >&2; exit 1; }
  cmake --install "$src/build-web" >>"$src.build.log" 2>&1
}

log "zlib"
z=$(srcdir zlib)
(cd "$z" && for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
  inftrees trees uncompr zutil; do emcc $flags -DHAVE_UNISTD_H -c $f.c -o $f.o; done &&
  emar rcs "$prefix/lib/libz.a" ./*.o && cp zlib.h zconf.h "$prefix/include/")
cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
Name: zlib
Description: zlib
Version: 1.2.13
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
EOF

log "pixman"
# pixman picks its 64-bit pixel arithmetic by the size of long; wasm32's long is 4 bytes, but its
# 64-bit integers are native, and that path (same results) makes the scaled drawing a tenth faster.
p=$(srcdir pixman)
(cd "$p" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static --disable-openmp \
  --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd --disable-arm-neon \
  --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-loongson-mmi --disable-gtk \
  --disable-libpng CFLAGS="$flags" ac_cv_sizeof_long=8 >../pixman.configure.log 2>&1 &&
  emmake make -C pixman -j "$jobs" install >../pixman.build.log 2>&1 && cp pixman-1.pc "$prefix/lib/pkgconfig/") ||
  { tail -40 "$work"/pixman.*.log >&2; exit 1; }

log "pugixml"
cm "$(srcdir pugixml)" -DPUGIXML_BUILD_TESTS=OFF

log "freetype"
cm "$(srcdir freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

log "SDL2"
cm "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON

log "SDL2_image"
cm "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG_SAVE=ON -DSDL2IMAGE_DEPS_SHARED=OFF

log "SDL2_mixer"
cm "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

log "SDL2_ttf"
cm "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# Header-only libraries come from the machine's own packages.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/boost "$prefix/include/boost"

touch "$prefix/.done"
rm -rf "$work"
log "done"
echo "$prefix"
