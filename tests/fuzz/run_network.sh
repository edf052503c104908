#!/usr/bin/env bash
# Builds the network fuzz targets (sealed-file header, network-time reply) with clang and runs
# each for a bounded time.
#   tests/fuzz/run_network.sh [build-folder]      FUZZ_SECONDS=10 by default, per target
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-10}
cxx=${CLANGXX:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root")

mkdir -p "$out/corpus_sealed_header" "$out/corpus_ntp_reply"
"$cxx" "${flags[@]}" "$here/fuzz_sealed_header.cpp" "$root/platform/cloud/SealedBox.cpp" \
    -lsodium -o "$out/fuzz_sealed_header"
"$cxx" "${flags[@]}" "$here/fuzz_ntp_reply.cpp" "$root/game/network/NtpPacket.cpp" \
    -o "$out/fuzz_ntp_reply"

# Seeds: a real header and a genuine reply, so the search starts at the interesting paths.
printf 'TVSEALED\x01\x01\x00\x00\x00\x00\x00\x02\x00\x01\x00\x00%076d' 0 \
    > "$out/corpus_sealed_header/seed"
printf '\x01\x23\x45\x67\x89\xab\xcd\xef\x01\x0c\x02%023d\x01\x23\x45\x67\x89\xab\xcd\xef%08d\xe1\xb5\x88\x00%04d' 0 0 0 \
    > "$out/corpus_ntp_reply/seed"

for target in sealed_header ntp_reply; do
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=512 -artifact_prefix="$out/$target-" "$out/corpus_$target"
done
