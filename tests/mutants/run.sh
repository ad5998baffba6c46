#!/usr/bin/env bash
# Puts each breaking change of tests/mutants/*.patch into the code in turn,
# builds into build/mutants, runs the tests its "Tests:" line names (every
# test with --suite) and expects them to fail; the change is taken out again
# however the run ends. Slow: neither CI nor ctest runs it.
#
#   tests/mutants/run.sh [--suite] [PATCH...]
#
# Exits non-zero when a change was not caught, did not apply or did not
# build. Needs a worktree without uncommitted changes to the files a patch
# touches.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/mutants
jobs=${TIDEPOOL_JOBS:-4}
suite=0
if [ "${1:-}" = "--suite" ]; then
  suite=1
  shift
fi
patches=("$@")
if [ ${#patches[@]} -eq 0 ]; then
  patches=(tests/mutants/*.patch)
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

tools/check_build_dir.sh "$build"
cmake -S . -B "$build" -DTIDEPOOL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
logs=$build/mutant-logs
mkdir -p "$logs"

applied=""
take_out() {
  if [ -n "$applied" ]; then
    git apply -R "$applied"
    applied=""
  fi
}
trap take_out EXIT

status=0
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  tests=$(sed -n 's/^Tests: //p' "$patch")
  if ! git apply --check "$patch" 2>"$logs/$name.log"; then
    echo "!! $name: does not apply"
    status=1
    continue
  fi
  git apply "$patch"
  applied=$patch
  if ! cmake --build "$build" -j"$jobs" >"$logs/$name.log" 2>&1; then
    echo "!! $name: does not build"
    status=1
  else
    args=(-R "$tests")
    [ $suite -eq 1 ] && args=()
    if ctest --test-dir "$build" -j6 "${args[@]}" >>"$logs/$name.log" 2>&1; then
      echo "!! $name: not caught (${tests})"
      status=1
    else
      failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$logs/$name.log" | tr '\n' ' ')
      echo "caught $name: $failed"
    fi
  fi
  take_out
done
exit $status
