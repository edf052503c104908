#!/usr/bin/env bash
# Builds the libraries of the web build once, from Debian's source packages, into a cache:
#   tools/web/build-deps.sh CACHE_DIR
# leaves CACHE_DIR/prefix/{include,lib} (SDL2, SDL2_ttf with FreeType, SDL2_image with its own
# PNG decoder, SDL2_mixer with its own Ogg Vorbis decoder, SQLite, libsodium, fmt and
# nlohmann-json headers). Emscripten's own ports download their sources while building, which
# this project never relies on. The system's apt set-up is left alone: the source entry lives in
# a private apt folder inside the cache. A stamp holding this script's checksum marks a finished
# cache, so an edit here rebuilds it and nothing else does.
set -euo pipefail
CACHE=$(mkdir -p "$1" && cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
STAMP="$CACHE/prefix/.stamp"
WANT=$(sha256sum "$HERE/build-deps.sh" | cut -d' ' -f1)
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT" ]; then exit 0; fi

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=$(nproc)
PREFIX="$CACHE/prefix"
SRC="$CACHE/src"
rm -rf "$PREFIX" "$SRC"
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"

# ---- sources ----
APT="$CACHE/apt"
mkdir -p "$APT/parts" "$APT/lists/partial" "$APT/cache/archives/partial"
# The mirror the machine already uses for binary packages serves the sources too.
MIRROR=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
  grep -v security | head -n1)
MIRROR=${MIRROR:-http://deb.debian.org/debian}
printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
  "$MIRROR" >"$APT/parts/src.sources"
A=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$APT/parts"
  -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache")
apt-get "${A[@]}" update -qq
(cd "$SRC" && apt-get "${A[@]}" source --download-only -qq \
  libsdl2 freetype harfbuzz libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3 libsodium 2>&1 |
  grep -v "unsandboxed" || true)
for f in "$SRC"/*.orig.tar.*; do
  case "$f" in *.asc | *-ft2demos* | *-ft2docs* | *-www*) continue ;; esac
  tar -C "$SRC" -xf "$f"
done
one() { find "$SRC" -maxdepth 1 -type d -name "$1" | head -n1; }

CFLAGS_LIB=(-O2)

# ---- SDL2 ----
(cd "$(one 'SDL2-2.*')" &&
  # Its few hundred configure checks only compile (a link runs Emscripten's JavaScript
  # compiler, half a second each); the configuration they find is the same.
  emcmake cmake -S . -B out -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null &&
  cmake --build out -j"$JOBS" >/dev/null && cmake --install out >/dev/null)

# ---- FreeType (no compressed fonts, no hinting by HarfBuzz: the game ships a plain OpenType font)
(cd "$(one 'freetype-2.*')" &&
  emcmake cmake -S . -B out -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null &&
  cmake --build out -j"$JOBS" >/dev/null && cmake --install out >/dev/null)

SDLINC=(-I"$PREFIX/include/SDL2" -I"$PREFIX/include")
# A library of a few C files, compiled straight (their CMake set-ups do not configure under
# emcmake): archive NAME DIR DEFINES... -- FILES...
archive() {
  local name=$1 dir=$2
  shift 2
  local defs=() files=()
  while [ "$1" != "--" ]; do defs+=("$1"); shift; done
  shift
  files=("$@")
  local objs=() f o
  mkdir -p "$dir/obj"
  for f in "${files[@]}"; do
    o="$dir/obj/$(echo "$f" | tr '/' '_').o"
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    emcc "${CFLAGS_LIB[@]}" "${SDLINC[@]}" -I"$dir" "${defs[@]}" -c "$dir/$f" -o "$o" &
    objs+=("$o")
  done
  wait
  for o in "${objs[@]}"; do
    [ -f "$o" ] || { echo "web dependencies: $name: $o did not compile" >&2; exit 1; }
  done
  emar rcs "$PREFIX/lib/lib$name.a" "${objs[@]}"
}

# ---- HarfBuzz (text shaping and kerning, as the desktop game's SDL2_ttf has): one file ----
HB=$(one 'harfbuzz-*')
(cd "$HB/src" && em++ -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
  -I"$PREFIX/include/freetype2" -c harfbuzz.cc -o "$HB/harfbuzz.o")
emar rcs "$PREFIX/lib/libharfbuzz.a" "$HB/harfbuzz.o"

# ---- SDL2_ttf over FreeType and HarfBuzz ----
TTF=$(one 'SDL2_ttf-2.*')
archive SDL2_ttf "$TTF" -I"$PREFIX/include/freetype2" -I"$HB/src" -DTTF_USE_HARFBUZZ=1 -- SDL_ttf.c
cp "$TTF/SDL_ttf.h" "$PREFIX/include/SDL2/"

# ---- SDL2_image: PNG through its own stb decoder, PNG writing through its own miniz ----
IMG=$(one 'SDL2_image-2.*')
# (every format's file: those not enabled compile to stubs that IMG.c still names)
archive SDL2_image "$IMG" -DLOAD_PNG -DUSE_STBIMAGE -DSDL_IMAGE_SAVE_PNG=1 -- \
  $(cd "$IMG" && ls IMG*.c | grep -v IMG_WIC.c)
cp "$IMG/SDL_image.h" "$PREFIX/include/SDL2/"

# ---- SDL2_mixer: WAV and Ogg Vorbis through its own stb decoder ----
MIX=$(one 'SDL2_mixer-2.*')
archive SDL2_mixer "$MIX" -I"$MIX/include" -I"$MIX/src" -I"$MIX/src/codecs" \
  -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -- \
  src/mixer.c src/music.c src/utils.c src/effect_position.c src/effect_stereoreverse.c \
  src/effects_internal.c src/codecs/music_wav.c src/codecs/music_ogg.c \
  src/codecs/music_ogg_stb.c src/codecs/load_aiff.c src/codecs/load_voc.c src/codecs/mp3utils.c
cp "$MIX/include/SDL_mixer.h" "$PREFIX/include/SDL2/"

# ---- SQLite: the amalgamation is generated from the source tree by its own (native) tools ----
SQL=$(one 'sqlite3-3.*')
(cd "$SQL" && mkdir -p native && cd native && ../configure --disable-tcl >/dev/null &&
  make -j"$JOBS" sqlite3.c >/dev/null)
# No threads in the page. Exclusive locking from the first access: one connection owns the file,
# and the write-ahead log keeps its index in the heap instead of a memory-mapped shared file,
# which the page's file system cannot share.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -DSQLITE_DEFAULT_LOCKING_MODE=1 \
  -c "$SQL/native/sqlite3.c" -o "$SQL/native/sqlite3.o"
emar rcs "$PREFIX/lib/libsqlite3.a" "$SQL/native/sqlite3.o"
cp "$SQL/native/sqlite3.h" "$PREFIX/include/"

# ---- libsodium (the store's checksums): its source tree has no configure script, and its
# portable code needs none ----
NA=$(one 'libsodium-1.*')
sed -e 's/@VERSION@/1.0.18/' -e 's/@SODIUM_LIBRARY_VERSION_MAJOR@/10/' \
  -e 's/@SODIUM_LIBRARY_VERSION_MINOR@/3/' -e 's/@SODIUM_LIBRARY_MINIMAL_DEF@//' \
  "$NA/src/libsodium/include/sodium/version.h.in" >"$NA/src/libsodium/include/sodium/version.h"
(cd "$NA/src/libsodium" && find . -name '*.c' | sed 's|^\./||' | sort) >"$NA/files.txt"
archive sodium "$NA/src/libsodium" -DSODIUM_STATIC=1 -DCONFIGURED=1 -DNATIVE_LITTLE_ENDIAN=1 \
  -I"$NA/src/libsodium/include" -I"$NA/src/libsodium/include/sodium" -Wno-everything \
  -- $(cat "$NA/files.txt")
cp -r "$NA/src/libsodium/include/sodium" "$NA/src/libsodium/include/sodium.h" "$PREFIX/include/"

# ---- header-only libraries: the machine's own headers do not depend on the target ----
cp -r /usr/include/fmt /usr/include/nlohmann "$PREFIX/include/"

echo "$WANT" >"$STAMP"
echo "web dependencies built in $PREFIX"
