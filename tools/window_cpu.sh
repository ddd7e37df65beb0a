#!/usr/bin/env bash
# CPU the game takes in a window left alone, on a display of its own (Xvfb: no GPU, so SDL draws
# through Mesa's software GL), as a share of one core over 10 s, twice:
#   tools/window_cpu.sh menu|pause|level [GAME]     (GAME defaults to build/mulloop)
# menu: the main menu after the splash; level: world 1's first level waiting for its first shot;
# pause: that level's pause panel (Escape). Measuring starts 6 s after the screen was reached.
set -euo pipefail
screen=${1:-menu}
game=${2:-build/mulloop}
work=$(mktemp -d)
trap 'kill $game_pid $xvfb_pid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1200x1000x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
args=(--data-dir "$work/data")
case $screen in
  menu) ;;
  level|pause) args+=(--level 1:0) ;;
  *) echo "usage: $0 menu|pause|level [GAME]" >&2; exit 2 ;;
esac
"$game" "${args[@]}" &
game_pid=$!
sleep 4
if [ "$screen" = pause ]; then
  xdotool search --sync --name Mulloop windowfocus --sync key Escape
fi
sleep 6
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
for run in 1 2; do
  a=$(cpu); sleep 10; b=$(cpu)
  echo "$screen run $run: $(echo "scale=1; ($b - $a) * 100 / $ticks / 10" | bc) % of a core (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
