#!/usr/bin/env bash
# Builds the reader and runs it in this terminal on a scratch copy of the demo
# BBS (build/demo-site), as the demo caller. The committed tree is never
# touched: the reader rewrites the caller's files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/demo -DTIDEPOOL_TESTS=OFF >/dev/null
cmake --build build/demo -j"$jobs" >/dev/null
site="$top/build/demo-site"
tools/prepare_demo_site.sh "$site" build/demo/tools/build_tables
cd "$site"
# The demo's editor wrapper, RMAIL and RNEWS come first on PATH.
PATH="$site/bin:$PATH" TIDEPOOL_DRIVES="C=$site" exec "$top/build/demo/tidepool" 'c:\tidepool.cfg' demo 1 100 Demo Caller
