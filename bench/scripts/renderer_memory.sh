#!/usr/bin/env bash
# Resident memory of the game under X (Xvfb, 540x960, a new game left running) with each renderer,
# beside the floor of an empty window with the same renderer, and how much of it is the OpenGL
# driver's own code (Mesa's LLVM and DRI driver):
#   renderer_memory.sh [BUILD_DIR] [SECONDS]     (default build/release, 40)
# On a machine without a graphics device the default renderer is the software one; --accelerated
# forces OpenGL, which Mesa then draws on the CPU.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
seconds=${2:-40}
command -v xvfb-run >/dev/null || { echo "renderer_memory.sh: needs xvfb-run" >&2; exit 1; }

# MB resident, and MB of it in the GL driver's files, of process PID.
resident() {
    awk '/^VmRSS:/{printf "%.1f", $2 / 1024}' "/proc/$1/status"
}
driver() {
    awk '/^[0-9a-f]+-[0-9a-f]+ /{f = ($6 ~ /libLLVM|_dri\.so|libgallium/)} /^Rss:/{if (f) s += $2}
         END{printf "%.1f", s / 1024}' "/proc/$1/smaps"
}

game() {
    local label=$1
    shift
    local data
    data=$(mktemp -d)
    # A fresh server each run, so no run inherits another's X resources.
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/app/talvenor" --new-game ROMAN_REP --level NORMAL --window 540x960 \
        --data-dir "$data" "$@" >/dev/null 2>&1 &
    local pid=""
    for _ in $(seq 50); do
        sleep 0.2
        pid=$(pgrep -f -- "--data-dir $data" | while read -r p; do
            [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$(readlink -f "$build/app/talvenor")" ] &&
                echo "$p"; done | head -1 || true)
        [ -n "$pid" ] && break
    done
    [ -n "$pid" ] || { echo "| $label | did not start | |"; rm -rf "$data"; return; }
    sleep "$seconds"
    echo "| $label | $(resident "$pid") MB | $(driver "$pid") MB |"
    kill -TERM "$pid" 2>/dev/null || true
    wait || true
    rm -rf "$data"
}

floor() {
    local label=$1
    shift
    local out
    out=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/talvenor-renderbench" \
        --size 540x960 --rects 0 --texts 0 --frames 600 "$@" 2>/dev/null | grep -o 'resident [0-9.]*')
    echo "| $label | ${out#resident } MB | |"
}

echo "| Xvfb, 540x960, ${seconds} s | resident | of it the GL driver's code |"
echo "|---|---|---|"
game "the game, default renderer"
game "the game, --accelerated (OpenGL)" --accelerated
game "the game, --software" --software
floor "an empty window, OpenGL" --accelerated
floor "an empty window, software" --software
