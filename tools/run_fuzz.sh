#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one over a scratch
# copy of its seed corpus with a fixed seed and run count, so that a run is
# repeatable. Exits non-zero when a target crashes, leaks or trips a
# sanitizer. SECONDS (optional) caps each target's time instead of runs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
runs=${TIDEPOOL_FUZZ_RUNS:-20000}
limit=()
if [ $# -ge 1 ]; then
  limit=(-max_total_time="$1")
  runs=-1
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTIDEPOOL_FUZZ=ON -DTIDEPOOL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/fuzz -j"$jobs"

work=$(mktemp -d "${TMPDIR:-/tmp}/tidepool-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  cp -R "$corpus" "$work/$target"
  mkdir -p "$work/$target.crash"
  echo "== $target"
  if ! "build/fuzz/fuzz/${target}_fuzz" -seed=1 -runs="$runs" "${limit[@]}" -max_len=16384 \
      -timeout=30 -print_final_stats=1 -artifact_prefix="$work/$target.crash/" \
      "$work/$target" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    mkdir -p build/fuzz/crashes
    cp "$work/$target.crash/"* build/fuzz/crashes/ 2>/dev/null || true
    echo "!! $target failed; its input is kept in build/fuzz/crashes/" >&2
    failed=1
  else
    grep -E '^(Done|stat::number_of_executed_units)' "$work/$target.log" || true
  fi
done
exit $failed
