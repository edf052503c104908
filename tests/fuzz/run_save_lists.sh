#!/usr/bin/env bash
# Builds the saved-game list fuzz target with clang and runs it for a bounded time.
#   tests/fuzz/run_save_lists.sh [build-folder]      FUZZ_SECONDS=20 by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
cxx=${CLANGXX:-clang++}

mkdir -p "$out/corpus_save_lists"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" \
    "$here/fuzz_save_lists.cpp" \
    "$root/game/persistence/GodRecord.cpp" \
    "$root/game/persistence/ItemRecord.cpp" \
    "$root/game/persistence/RectangleRecords.cpp" \
    "$root/engine/Log.cpp" \
    -lfmt -o "$out/fuzz_save_lists"

"$out/fuzz_save_lists" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -artifact_prefix="$out/save_lists-" "$out/corpus_save_lists"
