#!/usr/bin/env bash
# Times the reader's two heaviest jobs against a baseline program that does
# only their unavoidable I/O, and prints the medians and the ratios:
#   (a) start, load the group list of 1007 groups, enter a group of 16350
#       articles with 703 lines per page, leave;
#   (b) start, load the group list of 1007 groups, quit.
# Needs hyperfine and python3. Usage: bench/run.sh [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-20}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -DTIDEPOOL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench -j"$jobs" >/dev/null
g++ -O2 -std=c++20 -o build/bench/baseline bench/baseline.cpp
site="$top/build/bench-site"
if [ ! -f "$site/news/big/16350" ]; then
  rm -rf "$site"
  python3 bench/make_site.py "$site"
fi
mkdir -p "$site/waffle/bin"
build/bench/tools/build_tables "$site/groups.txt" "$site/waffle/bin"
keys_a="$top/build/bench/keys-a.txt"
keys_b="$top/build/bench/keys-b.txt"
printf '<Enter>Q' >"$keys_a"
printf 'Q' >"$keys_b"
reader="$top/build/bench/tidepool"
args="c:\\tidepool.cfg bench 1 100 Bench User"
cd "$site"
export TIDEPOOL_DRIVES="C=$site"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$top/build/bench/a.json" \
  -n reader-a "env TIDEPOOL_KEYS=$keys_a $reader $args" \
  -n baseline-a "$top/build/bench/baseline articles $site $site/news/big 703" >/dev/null
hyperfine -N --warmup 3 --runs "$runs" --export-json "$top/build/bench/b.json" \
  -n reader-b "env TIDEPOOL_KEYS=$keys_b $reader $args" \
  -n baseline-b "$top/build/bench/baseline groups $site" >/dev/null
python3 - "$top/build/bench/a.json" "$top/build/bench/b.json" <<'PY'
import json, sys
for path, label in zip(sys.argv[1:], ["(a) enter the 16350-article group", "(b) load 1007 groups"]):
    res = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
    reader = next(v for k, v in res.items() if k.startswith("reader"))
    base = next(v for k, v in res.items() if k.startswith("baseline"))
    print(f"{label}: reader {reader*1000:.1f} ms, baseline {base*1000:.1f} ms, "
          f"ratio {reader/base:.2f}")
PY
