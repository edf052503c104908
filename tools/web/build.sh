#!/usr/bin/env bash
# Builds the browser version of the game:
#   tools/web/build.sh ASSET_DIR
# ASSET_DIR is a native build's generated pictures and sounds (the generators run natively).
# Writes build/web/ (the page players get) and build/web-test/ (the same page with the state
# hooks of the browser tests; with TALVENOR_WEB_TEST_ONLY=1 only that one). The libraries are built once into build/web-deps/, the font
# subset once per change of the game's texts into build/web-fonts/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
ASSETS=$(cd "$1" && pwd)
cd "$ROOT"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Emscripten's tools run on the system's Python, whatever else is first on PATH.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
JOBS=$(nproc)
BUILD=build/web-build

tools/web/build-deps.sh build/web-deps

# ---- the font: the game's characters and the common ones for typed names, both weights ----
FONTS=build/web-fonts
mkdir -p "$FONTS"
/usr/bin/python3 tools/web/font_chars.py "$ROOT" >"$FONTS/chars.new"
if ! cmp -s "$FONTS/chars.new" "$FONTS/chars.txt" || [ ! -f "$FONTS/bold.otf" ]; then
  for weight in Regular Bold; do
    out="$FONTS/$(echo "$weight" | tr 'A-Z' 'a-z').otf"
    # Face 0 of Noto Sans CJK is the Japanese one.
    pyftsubset "/usr/share/fonts/opentype/noto/NotoSansCJK-$weight.ttc" --font-number=0 \
      --unicodes-file="$FONTS/chars.new" --output-file="$out"
  done
  mv "$FONTS/chars.new" "$FONTS/chars.txt"
else
  rm "$FONTS/chars.new"
fi

# ---- the data package: what the first frame needs; music stays out (fetched when played) ----
DATA=$BUILD/data
rm -rf "$DATA"
mkdir -p "$DATA/assets" "$DATA/fonts"
cp -r content "$DATA/content"
rm -rf "$DATA/content/art" "$DATA/content/audio"
tar -C "$ASSETS" -cf - --exclude=./bgm --exclude=./gen --exclude='*.wav' --exclude='*.svg' \
  --exclude='*.stamp' --exclude=./app . | tar -C "$DATA/assets" -xf -
cp "$FONTS/regular.otf" "$FONTS/bold.otf" "$DATA/fonts/"
mkdir -p "$BUILD"
"$EMSDK_PYTHON" /usr/share/emscripten/tools/file_packager.py "$BUILD/talvenor.data" \
  --preload "$DATA@/" --js-output="$BUILD/talvenor-data.js" >/dev/null

# ---- the program ----
TARGETS=(talvenor-web talvenor-web-test)
[ "${TALVENOR_WEB_TEST_ONLY:-}" = 1 ] && TARGETS=(talvenor-web-test)
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTALVENOR_WEB_DEPS="$ROOT/build/web-deps/prefix" >/dev/null
cmake --build "$BUILD" --parallel "$JOBS" --target "${TARGETS[@]}"

# ---- the pages ----
PAGES=(web web-test)
[ "${TALVENOR_WEB_TEST_ONLY:-}" = 1 ] && PAGES=(web-test)
VERSION=$(cat "$BUILD/talvenor-${PAGES[0]}.wasm" "$BUILD"/talvenor.data | sha256sum | cut -c1-16)
for page in "${PAGES[@]}"; do
  out=build/$page
  program=talvenor-$page
  rm -rf "$out"
  mkdir -p "$out/icons" "$out/music"
  cp "$BUILD/$program.js" "$BUILD/$program.wasm" "$BUILD/talvenor.data" "$BUILD/talvenor-data.js" "$out/"
  cp "$ASSETS"/app/talvenor_*.png "$out/icons/"
  mkdir -p "$out/music/bgm"
  cp "$ASSETS"/bgm/*.ogg "$out/music/bgm/"
  sed "s/@PROGRAM@/$program/" platform/web/page/index.html >"$out/index.html"
  cp platform/web/page/manifest.webmanifest "$out/"
  files=$(cd "$out" && find . -maxdepth 2 -type f ! -path './music/*' | sed 's|^\./||' | sort |
    awk 'BEGIN { printf "[\"./\"" } { printf ", \"%s\"", $0 } END { printf "]" }')
  sed -e "s/@VERSION@/$VERSION/" -e "s|@FILES@|$files|" platform/web/page/sw.js >"$out/sw.js"
done
first=$(cd "build/${PAGES[0]}" && du -cb index.html talvenor-${PAGES[0]}.js talvenor-${PAGES[0]}.wasm talvenor.data \
  talvenor-data.js | tail -n1 | cut -f1)
gz=$(cd "build/${PAGES[0]}" && cat index.html talvenor-${PAGES[0]}.js talvenor-${PAGES[0]}.wasm talvenor.data talvenor-data.js |
  gzip -6 | wc -c)
echo "build/${PAGES[0]}: first download $((first / 1024)) KiB, $((gz / 1024)) KiB compressed"
