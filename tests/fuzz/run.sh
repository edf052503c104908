#!/usr/bin/env bash
# Builds the transfer-file fuzz target with clang and runs it for a bounded time.
#   tests/fuzz/run.sh [build-folder]      FUZZ_SECONDS=20 by default
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-20}
cxx=${CLANGXX:-clang++}

mkdir -p "$out/corpus"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root" -I/usr/include/nlohmann \
    "$here/fuzz_transfer_file.cpp" \
    "$root/platform/store/TransferFile.cpp" \
    "$root/platform/store/StoreCodec.cpp" \
    "$root/engine/Log.cpp" \
    -lsodium -lfmt -o "$out/fuzz_transfer_file"

# The seeds start the search from real files; what the fuzzer finds stays in the build folder.
cp "$here"/corpus/* "$out/corpus/"
"$out/fuzz_transfer_file" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$out/" "$out/corpus"
