#!/usr/bin/env bash
# Builds the reader and runs it in this terminal on a scratch copy of the demo
# BBS (build/demo-site), as the demo caller. The copy is made once and kept
# between runs, so read marks and setup stay; --fresh makes it anew. The
# committed tree is never touched: the reader rewrites the caller's files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
fresh=0
for arg in "$@"; do
  case "$arg" in
    --fresh) fresh=1 ;;
    *)
      echo "usage: tools/run_demo.sh [--fresh]" >&2
      exit 2
      ;;
  esac
done
tools/ensure_deps.sh build demo
jobs=${TIDEPOOL_JOBS:-$(nproc 2>/dev/null || echo 2)}
tools/check_build_dir.sh build/demo
cmake -S . -B build/demo -DTIDEPOOL_TESTS=OFF
cmake --build build/demo -j"$jobs"
site="$top/build/demo-site"
if [ "$fresh" -eq 1 ] || [ ! -d "$site" ]; then
  tools/prepare_demo_site.sh "$site" build/demo/tools/build_tables
  echo "The demo BBS is in build/demo-site."
else
  echo "The demo BBS in build/demo-site is kept as the last run left it (--fresh starts anew)."
  # The news intake comes from this build, also into a kept site.
  cp build/demo/tools/demo_rnews "$site/bin/RNEWS"
fi
cd "$site"
# The demo's editor wrapper, RMAIL and RNEWS come first on PATH.
PATH="$site/bin:$PATH" TIDEPOOL_DRIVES="C=$site" exec "$top/build/demo/tidepool" 'c:\tidepool.cfg' demo 1 100 Demo Caller
