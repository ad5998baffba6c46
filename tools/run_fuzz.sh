#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one over a scratch
# copy of its seed corpus with a fixed seed and run count, so that a run is
# repeatable. Exits non-zero when a target crashes, leaks or trips a
# sanitizer. SECONDS (optional) gives each target that time instead.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
limit=()
if [ $# -ge 1 ]; then
  limit=(-max_total_time="$1")
fi

# Runs per target: the parsers of text in memory are cheap, the ones that
# write and read files get fewer; about two minutes in all.
runs_for() {
  if [ ${#limit[@]} -gt 0 ]; then
    echo -1
    return
  fi
  case $1 in
    article_header | key_script | reference_headers | inn_files | mime_text) echo 200000 ;;
    site_info) echo 100000 ;;
    mail_reply | inn_sync) echo 5000 ;;
    *) echo 20000 ;;
  esac
}

tools/check_build_dir.sh build/fuzz
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DTIDEPOOL_FUZZ=ON -DTIDEPOOL_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/fuzz -j"$jobs"

# Fixed addresses make the compared values that steer the mutations, and so
# the whole run, the same each time; where the host refuses, runs still
# check but may differ.
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  fixed=(setarch "$(uname -m)" -R)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tidepool-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  cp -R "$corpus" "$work/$target"
  mkdir -p "$work/$target.crash"
  echo "== $target"
  if ! "${fixed[@]}" "build/fuzz/fuzz/${target}_fuzz" -seed=1 -runs="$(runs_for "$target")" \
      "${limit[@]}" -reload=0 -max_len=16384 -timeout=30 \
      -artifact_prefix="$work/$target.crash/" "$work/$target" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    mkdir -p build/fuzz/crashes
    cp "$work/$target.crash/"* build/fuzz/crashes/ 2>/dev/null || true
    echo "!! $target failed; its input is kept in build/fuzz/crashes/" >&2
    failed=1
  else
    grep -E "DONE|^Done" "$work/$target.log" || true
  fi
done
exit $failed
