#!/usr/bin/env bash
# Fuzzes scene and template loading with libFuzzer (clang, ASan, UBSan) in build-fuzz/.
#   bash scripts/fuzz.sh                  one hour, the longer run
#   bash scripts/fuzz.sh --seconds 60     a short bounded run (the suite's fuzz test runs this)
# The corpus starts from every scene and template in content/ and the kept reproducers in
# tests/fuzz/regressions/. A crash stops the run with its input saved in build-fuzz/crashes/:
# fix the fault, then copy that input into tests/fuzz/regressions/ (the suite loads every file
# there, with and without sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=3600
[ "${1:-}" = "--seconds" ] && seconds="$2"
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/install-deps.sh)"; exit 1; }

dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_FUZZ=ON -DKB_WINDOW=OFF \
  -DKB_BENCH=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$dir" --target scene_fuzzer -j "$jobs"

# A fresh corpus each run, so the seeds always match the current content.
corpus="$dir/corpus"
rm -rf "$corpus"
rm -rf "$dir/crashes"
mkdir -p "$corpus" "$dir/crashes"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  cp "$f" "$corpus/seed-$n.json"
done < <(find content/scenes content/templates tests/fuzz/regressions -type f -print0 | sort -z)
echo "fuzz: $n seeds, $seconds s"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$dir/scene_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -dict=tests/fuzz/scene.dict \
  -artifact_prefix="$dir/crashes/" -print_final_stats=1 "$corpus" 2>&1 |
  grep -v -e "^#[0-9]*.*\(NEW\|REDUCE\|pulse\)" -e "# Uses:" -e "NEW_FUNC" || true
# grep ate the fuzzer's status: a crash leaves its input behind.
if compgen -G "$dir/crashes/*" >/dev/null; then
  echo "fuzz: reproducers in $dir/crashes/:"; ls "$dir/crashes/"
  exit 1
fi
