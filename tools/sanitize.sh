#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (gcc) into
# build-sanitize/, runs the whole test suite and the story autoplay under them, and fails on any
# finding, leaks included.
#   tools/sanitize.sh            build and run everything
#   tools/sanitize.sh --build    only build (what the test suite checks)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-sanitize"
bash "$root/tools/install-deps.sh"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target mulloop mulloop_tests
[ "${1:-}" = "--build" ] && exit 0

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tools/sanitize.supp:print_suppressions=0"
status=0
(cd "$build" && ctest --parallel "$(nproc)" --timeout 900 --output-on-failure) || status=1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
if ! "$build/mulloop" --headless --autoplay --data-dir "$data/d" --report "$data/report.json"; then
  echo "sanitize: the story autoplay failed under the sanitizers"
  status=1
fi
[ $status -eq 0 ] && echo "sanitize: clean (suite and autoplay)"
exit $status
