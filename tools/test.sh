#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs the whole test suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build.sh"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
