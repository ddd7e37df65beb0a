#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it; arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
exec "$root/build/mulloop" "$@"
