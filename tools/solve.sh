#!/usr/bin/env bash
# Solves the levels of a world with the shot solver and checks each solution by replaying it.
#   tools/solve.sh WORLD [LEVEL...]      (default: every level of the world)
# Writes assets/Solutions/WorldNNN/LevelNNN.replay (fewest shots, with its par LevelNNN.par.json) and
# LevelNNN.gems.replay (all gems).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
world="${1:?usage: tools/solve.sh WORLD [LEVEL...]}"
shift
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target mulloop mulloop-solve >/dev/null

levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  dir="$root/assets/Blueprints/$(printf 'World%03d' "$world")"
  for f in "$dir"/Blueprint*.json; do
    n="${f##*/Blueprint}"; n="${n%.json}"
    levels+=("$((10#$n))")
  done
fi

status=0
for level in "${levels[@]}"; do
  for mode in "" "--gems"; do
    # A gem run may need more shots than the default search depth: try once more, deeper.
    if ! out=$("$build/mulloop-solve" "$world:$level" $mode --quiet) &&
       ! { [ -n "$mode" ] && out=$("$build/mulloop-solve" "$world:$level" $mode --quiet --max-shots 16); }; then
      echo "$world:$level ${mode:-fewest shots}: no solution" >&2
      status=1
      continue
    fi
    data=$(mktemp -d)
    result=$("$build/mulloop" --headless --replay "$out" --report - --data-dir "$data" 2>/dev/null |
             grep -m1 '"result"' || true)
    rm -rf "$data"
    echo "$world:$level ${mode:-fewest shots}: $out $result"
  done
done
exit $status
