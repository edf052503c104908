#!/usr/bin/env bash
# One report of every performance figure the game is held to, measured on a Release build:
#   report.sh [BUILD_DIR...]     (default build/release; several folders: side by side)
# Figures: the player battle's frames (talvenor-shots, 1080x1920, software renderer, offscreen,
# with sound), the main tour's dialogs, resident memory, the idle main scene's CPU, the
# simulator's speed, the saved-game load, the music on disk, the frames while the network
# registers, uploads and downloads (bench_network_frames, its own Apache), and the game's resident
# memory under X with its default renderer (renderer_memory.sh, where xvfb-run is installed).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -eq 0 ] && set -- build/release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

measure() {
    local b=$1 tag=$2 shots
    shots=$(mktemp -d)
    # The battle tour (choosing the field, the battle, the fade back), then the main tour's dialogs.
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$b/app/talvenor-shots" --tour battle \
        --size 1080x1920 --frame-stats --out "$shots" 2>/dev/null >"$out/$tag.battle" || true
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$b/app/talvenor-shots" --tour main \
        --size 1080x1920 --frame-stats --out "$shots" 2>/dev/null >"$out/$tag.main" || true
    rm -rf "$shots"
    bench/scripts/idle_cpu.sh "$b/app/talvenor" 10 >"$out/$tag.idle" 2>/dev/null || true
    "$b/app/talvenor-sim" --seed 1 --level NORMAL --minutes 60 2>"$out/$tag.sim" >/dev/null || true
    "$b/bench/bench_save_game" --benchmark_format=json 2>/dev/null >"$out/$tag.save" || true
    "$b/bench/bench_network_frames" --rounds 1 2>/dev/null >"$out/$tag.network" || true
    if command -v xvfb-run >/dev/null; then
        bench/scripts/renderer_memory.sh "$b" 20 2>/dev/null | grep "default renderer" \
            >"$out/$tag.xmem" || true
    fi
    # What the game plays: Ogg Vorbis where the build made it (an older build folder may still
    # hold the WAVs it shipped before), else WAV.
    local kind=ogg
    compgen -G "$b/assets/bgm/*.ogg" >/dev/null || kind=wav
    du -cb "$b"/assets/bgm/*.$kind 2>/dev/null | tail -1 >"$out/$tag.music" || true
}

tags=()
for b in "$@"; do
    tag=$(basename "$b")
    measure "$b" "$tag"
    tags+=("$tag")
done

python3 - "$out" "${tags[@]}" <<'PY'
import json, re, sys
out, tags = sys.argv[1], sys.argv[2:]

def read(tag, kind):
    try:
        return open(f"{out}/{tag}.{kind}").read()
    except OSError:
        return ""

def phase(text, name):
    m = re.search(r'Phase "%s": (\d+) frames, median ([\d.]+) ms, 99th percentile ([\d.]+) ms, '
                  r'max ([\d.]+) ms, (\d+) over 16.7 ms' % re.escape(name), text)
    if not m:
        return "n/a"
    return f"{m.group(5)} of {m.group(1)} frames over 16.7 ms, max {m.group(4)} ms"

def battle_p99(text):
    m = re.search(r"Battle frames: \d+, median [\d.]+ ms, 99th percentile ([\d.]+) ms", text)
    return f"{m.group(1)} ms" if m else "n/a"

def peak(text):
    m = re.search(r"peak ([\d.]+) MB", text)
    return f"{m.group(1)} MB" if m else "n/a"

def idle(text):
    m = re.search(r"([\d.]+) % of one core", text)
    return f"{m.group(1)} % of a core" if m else "n/a"

def sim(text):
    m = re.search(r"speed: ([\d.]+) game seconds per wall second", text)
    return f"{float(m.group(1)):.0f}" if m else "n/a"

def load(text):
    try:
        for b in json.loads(text)["benchmarks"]:
            if b["name"].startswith("BM_LoadGame") and b.get("aggregate_name") == "median":
                return f"{b['real_time']:.2f} ms"
    except (ValueError, KeyError):
        pass
    return "n/a"

def network(text):
    frames = over = 0
    worst = 0.0
    for m in re.finditer(r"frames +(\d+) .* max +([\d.]+) ms +over 16.7 ms: (\d+)", text):
        frames += int(m.group(1))
        worst = max(worst, float(m.group(2)))
        over += int(m.group(3))
    return f"{over} of {frames} frames over 16.7 ms, max {worst:.1f} ms" if frames else "n/a"

def xmem(text):
    m = re.search(r"\| ([\d.]+) MB", text)
    return f"{m.group(1)} MB" if m else "n/a"

def music(text):
    m = re.match(r"(\d+)", text)
    return f"{int(m.group(1)) / 1e6:.1f} MB" if m else "n/a"

rows = [
    ("battle, p99 over the whole tour", "<= 8 ms", lambda t: battle_p99(read(t, "battle"))),
    ("choosing a battle field", "every frame <= 16.7 ms",
     lambda t: phase(read(t, "battle"), "choosing a battle field")),
    ("fade back from a battle to the main scene", "every frame <= 16.7 ms",
     lambda t: phase(read(t, "battle"), "fade back to the main scene")),
    ("dialog opening animations", "every frame <= 16.7 ms",
     lambda t: phase(read(t, "main"), "dialogs opening and closing")),
    ("resident memory, battle peak", "<= 100 MB", lambda t: peak(read(t, "battle"))),
    ("idle main scene, CPU (10 s, /proc/PID/stat)", "<= 10 % of one core",
     lambda t: idle(read(t, "idle"))),
    ("talvenor-sim --minutes 60, game s per wall s", ">= 10000", lambda t: sim(read(t, "sim"))),
    ("saved-game load (median)", "<= 2 ms", lambda t: load(read(t, "save"))),
    ("music on disk", "<= 8 MB", lambda t: music(read(t, "music"))),
    ("network register, upload, download", "every frame <= 16.7 ms",
     lambda t: network(read(t, "network"))),
    ("resident memory under X, default renderer, 540x960, 20 s", "near the software figure",
     lambda t: xmem(read(t, "xmem"))),
]
print("| figure | goal | " + " | ".join(tags) + " |")
print("|---|---|" + "---|" * len(tags))
for name, goal, get in rows:
    print(f"| {name} | {goal} | " + " | ".join(get(t) for t in tags) + " |")
PY
