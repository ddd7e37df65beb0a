#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer (clang, with AddressSanitizer), seeded from
# tests/fuzz/corpus and the packaged assets. (clang 14 cannot build our coroutines with both the
# fuzzer's instrumentation and UndefinedBehaviorSanitizer; tools/sanitize.sh covers the latter.)
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
# A finding is written to build-fuzz/findings/<target>/; copy it into tests/fuzz/corpus/<target>/
# once mended, so the normal suite keeps it fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(blueprint worldinfo worldpackinfo progress replay soundbank emoji settings localization)

bash "$root/tools/install-deps.sh"
if ! command -v clang++ >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends clang
fi
build="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer -gline-tables-only"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMULLOOP_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Seeds the packaged assets add to the corpus in the tree.
seeds() {
  case $1 in
    blueprint) find "$root/assets/Blueprints" -name 'Blueprint*.json' ;;
    worldinfo) find "$root/assets/Blueprints" -name 'worldInfo.json' ;;
    replay) find "$root/assets/Solutions" -name '*.replay' ;;
    localization) find "$root/assets/Localization" -name '*.json' ;;
  esac
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp "$root/tests/fuzz/corpus/$t/"* "$corpus/"
  seeds "$t" | while read -r f; do cp "$f" "$corpus/"; done
  log="$build/$t.log"
  if "$build/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
       -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    echo "$t: $(grep -o 'Done [0-9]* runs' "$log" | tail -1 | cut -d' ' -f2) executions, no finding"
  else
    echo "$t: FINDING (see $log and $findings)"
    status=1
  fi
done
exit $status
