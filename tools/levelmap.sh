#!/usr/bin/env bash
# Builds the level map tool and converts every level drawing under tools/levels into the
# packaged blueprint files under assets/Blueprints. Extra arguments go to the tool (--check).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MULLOOP_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target mulloop-levelmap
"$build/mulloop-levelmap" --out "$root/assets/Blueprints" "$@" "$root/tools/levels"
