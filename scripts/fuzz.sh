#!/usr/bin/env bash
# Fuzzes what the game reads from outside with libFuzzer (clang, ASan, UBSan) in build-fuzz/:
# scene and template files (target scenes), run records for `kerbside replay` (records) and
# models (models).
#   bash scripts/fuzz.sh                          each target for an hour, the longer run
#   bash scripts/fuzz.sh --seconds 60             each target for 60 s
#   bash scripts/fuzz.sh --target records --seconds 30 --no-build
#                                                 one target, built already (the suite's fuzz tests)
#   bash scripts/fuzz.sh --build-only             configure and build the targets (the main build does this)
#   bash scripts/fuzz.sh --jobs N                 libFuzzer workers per target (default 1)
# Each corpus starts from the shipped content (scenes and templates; models), the recorded runs in
# tests/fuzz/record_seeds/, and the kept reproducers in tests/fuzz/regressions/ (scenes),
# tests/fuzz/record_regressions/ and tests/fuzz/model_regressions/. A crash stops that target's
# run with its input saved in build-fuzz/crashes/<target>/: fix the fault, then copy that input
# into the target's regressions folder (the suite loads every file there, with and without
# sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=3600
targets="scenes records models"
build=1
only_build=0
workers=1
build_jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --target) targets="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --build-only) only_build=1; shift ;;
    --jobs) workers="$2"; shift 2 ;;
    --build-jobs) build_jobs="$2"; shift 2 ;;
    *) echo "fuzz: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed (scripts/install-deps.sh)"; exit 1; }

dir=build-fuzz
if [ "$build" = 1 ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_FUZZ=ON -DKB_WINDOW=OFF \
    -DKB_BENCH=OFF "${launcher[@]}" >/dev/null
  cmake --build "$dir" --target fuzzers -j "$build_jobs"
fi
[ "$only_build" = 1 ] && exit 0

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in $targets; do
  case "$target" in
    scenes) fuzzer=scene_fuzzer; ext=json; dict=(-dict=tests/fuzz/scene.dict); max_len=65536
      seeds=(content/scenes content/templates tests/fuzz/regressions) ;;
    records) fuzzer=record_fuzzer; ext=kbrun; dict=(); max_len=65536
      seeds=(tests/fuzz/record_seeds tests/fuzz/record_regressions) ;;
    models) fuzzer=model_fuzzer; ext=glb; dict=(); max_len=262144
      seeds=(content/models tests/fuzz/model_regressions) ;;
    *) echo "fuzz: unknown target $target (scenes, records, models)" >&2; exit 2 ;;
  esac
  [ -x "$dir/$fuzzer" ] || { echo "fuzz: $dir/$fuzzer is not built (run without --no-build)" >&2; exit 1; }
  # A fresh corpus each run, so the seeds always match the current content.
  corpus="$dir/corpus/$target"
  crashes="$dir/crashes/$target"
  rm -rf "$corpus" "$crashes"
  mkdir -p "$corpus" "$crashes"
  n=0
  while IFS= read -r -d '' f; do
    n=$((n + 1))
    cp "$f" "$corpus/seed-$n.$ext"
  done < <(find "${seeds[@]}" -maxdepth 1 -type f ! -name '*.md' -print0 2>/dev/null | sort -z)
  echo "fuzz: $target: $n seeds, $seconds s, $workers worker(s)"
  parallel=()
  [ "$workers" -gt 1 ] && parallel=(-fork="$workers" -ignore_crashes=0)
  "$dir/$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=4096 "${dict[@]}" \
    "${parallel[@]}" -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" 2>&1 |
    grep -v -e "^#[0-9]*.*\(NEW\|REDUCE\|pulse\)" -e "# Uses:" -e "NEW_FUNC" || true
  # grep ate the fuzzer's status: a crash leaves its input behind.
  if compgen -G "$crashes/*" >/dev/null; then
    echo "fuzz: $target: reproducers in $crashes/:"; ls "$crashes/"
    failed=1
  fi
done
exit "$failed"
