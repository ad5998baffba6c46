#!/usr/bin/env bash
# Builds the reader and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs every test (or, with arguments, runs
# ctest with them, e.g. tools/run_tests.sh -R '^InnEndToEnd' -V).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure_deps.sh build demo test
jobs=${TIDEPOOL_JOBS:-$(nproc 2>/dev/null || echo 2)}
tools/check_build_dir.sh build/test
cmake -S . -B build/test -DTIDEPOOL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
ctest --test-dir build/test --output-on-failure -j"$jobs" "$@"
