#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   bash scripts/test.sh              the normal build (build/)
#   bash scripts/test.sh --sanitize   the same tests under AddressSanitizer and UBSan (build-asan/);
#                                     the window tests (label no-sanitize) are left out there
#   CI=true bash scripts/test.sh      either of them with warnings as errors (KB_WERROR)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  config=(-DCMAKE_BUILD_TYPE=Debug -DKB_SANITIZE=ON -DKB_BENCH=OFF)
  select=(-LE no-sanitize)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  select=()
fi
# CI builds stop on any warning; local builds only report them, so code merged from elsewhere
# never blocks a local build.
if [ "${CI:-}" = "true" ]; then
  config+=(-DKB_WERROR=ON)
else
  config+=(-DKB_WERROR=OFF)
fi
cmake -S . -B "$dir" -G Ninja "${config[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 "${select[@]}"
