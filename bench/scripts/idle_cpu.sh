#!/usr/bin/env bash
# CPU used by the game sitting on the main scene with nothing moving, as a share of one core:
# the kernel's account of the process (utime + stime in /proc/PID/stat) over a measured span.
#   idle_cpu.sh GAME_BINARY [SECONDS] [extra game options...]
set -euo pipefail
game=$1
seconds=${2:-10}
shift $(( $# >= 2 ? 2 : 1 ))
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --new-game ROMAN_REP --level NORMAL \
  --software --window 1080x1920 --data-dir "$data" "$@" >/dev/null 2>&1 &
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# The new game deals and fades in first.
sleep 6
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); s1=$(date +%s.%N)
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
python3 -c "print(f'idle main scene: {100 * ($t1 - $t0) / $hz / ($s1 - $s0):.1f} % of one core over {$s1 - $s0:.1f} s')"
