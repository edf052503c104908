#!/usr/bin/env bash
# Builds the content loader fuzz target with clang and runs it for a bounded time.
#   tests/fuzz/run_content.sh [build-folder]      FUZZ_SECONDS=20 by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
cxx=${CLANGXX:-clang++}

# The seeds are the authored files, each behind the byte that picks it; new finds go to the
# build folder, never into the sources.
mkdir -p "$out/corpus_content"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" -DTALVENOR_CONTENT_DIR="\"$root/content\"" \
    "$here/fuzz_content.cpp" \
    "$root/game/world/ContentLoader.cpp" \
    "$root/game/world/TextCatalog.cpp" \
    "$root/engine/Log.cpp" \
    -lfmt -o "$out/fuzz_content"
i=0
for f in columns gods items; do
    { printf "\\x$(printf %02x $i)"; cat "$root/content/$f.json"; } >"$out/corpus_content/seed_$f"
    i=$((i + 1))
done

"$out/fuzz_content" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -dict="$here/content.dict" -artifact_prefix="$out/content-" \
    "$out/corpus_content"
