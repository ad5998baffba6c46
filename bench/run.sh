#!/usr/bin/env bash
# Times the reader's two heaviest jobs against a static program that does
# only their unavoidable I/O (bench/baseline.cpp), size by size:
#   (a) start, load the group list of 1007 groups, enter a group of 1000,
#       4000 or 16350 articles with 703 lines per page, leave;
#   (b) start, load the group list of 100, 500 or 1007 joined groups (of a
#       table of 1007), quit.
# Both sides are started alike: hyperfine -N, the same exported variables.
# Prints per size the median, min and max of each side, the ratio of the
# medians, the median of the rounds' ratios and the reader's peak RSS. Installs
# what it needs when missing (hyperfine, python3, /usr/bin/time, a static C
# library; tools/ensure_deps.sh). Usage: bench/run.sh [RUNS]
# (a side, default 80, in BENCH_ROUNDS rounds, default 8)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-80}
rounds=${BENCH_ROUNDS:-8}
jobs=${BENCH_JOBS:-6}
out="$top/build/bench"
# A tree of another time, with this folder copied in, may not have it.
if [ -x tools/ensure_deps.sh ]; then
  tools/ensure_deps.sh build bench
fi
cmake -S . -B "$out" -DTIDEPOOL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$jobs" >/dev/null
g++ -O2 -static -std=c++20 -o "$out/baseline" bench/baseline.cpp

sites="$top/build/bench-sites"
make_site() {  # NAME ARTICLES GROUPS
  local site="$sites/$1"
  if [ ! -f "$site/.complete" ]; then
    rm -rf "$site"
    python3 bench/make_site.py "$site" "$2" "$3"
    mkdir -p "$site/waffle/bin"
    "$out/tools/build_tables" "$site/groups.txt" "$site/waffle/bin"
    touch "$site/.complete"
  fi
}
make_site a1000 1000 1007
make_site a4000 4000 1007
make_site a16350 16350 1007
make_site b100 10 100
make_site b500 10 500
make_site b1007 10 1007

printf '<Enter>Q' >"$out/keys-a.txt"
printf 'Q' >"$out/keys-b.txt"
reader="$out/tidepool"
baseline="$out/baseline"
args=('c:\tidepool.cfg' bench 1 100 Bench User)
results="$out/results"
rm -rf "$results"
mkdir -p "$results"

# NAME KIND BASELINE-ARGS...
# The runs are split into rounds that take turns at going first, so that a
# burst of load on the shared machine falls on both sides alike.
measure() {
  local name=$1 kind=$2
  shift 2
  local site="$sites/$name"
  local per=$(((runs + rounds - 1) / rounds))
  (
    cd "$site"
    export TIDEPOOL_DRIVES="C=$site"
    export TIDEPOOL_KEYS="$out/keys-$kind.txt"
    local reader_cmd="$reader 'c:\\tidepool.cfg' bench 1 100 Bench User"
    local baseline_cmd="$baseline $*"
    for ((round = 0; round < rounds; ++round)); do
      if ((round % 2 == 0)); then
        hyperfine -N --warmup 2 --runs "$per" --export-json "$results/$name.$round.json" \
          -n reader "$reader_cmd" -n baseline "$baseline_cmd" >/dev/null
      else
        hyperfine -N --warmup 2 --runs "$per" --export-json "$results/$name.$round.json" \
          -n baseline "$baseline_cmd" -n reader "$reader_cmd" >/dev/null
      fi
    done
    # Peak RSS: the largest of a few runs.
    for _ in 1 2 3; do
      /usr/bin/time -f %M -o "$results/$name.rss" -a "$reader" "${args[@]}" >/dev/null 2>&1
    done
  )
}
measure a1000 a articles "$sites/a1000" "$sites/a1000/news/big" 703
measure a4000 a articles "$sites/a4000" "$sites/a4000/news/big" 703
measure a16350 a articles "$sites/a16350" "$sites/a16350/news/big" 703
measure b100 b groups "$sites/b100"
measure b500 b groups "$sites/b500"
measure b1007 b groups "$sites/b1007"

python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
results = sys.argv[1]
rows = [("a1000", "(a) 1000 articles"), ("a4000", "(a) 4000 articles"),
        ("a16350", "(a) 16350 articles"), ("b100", "(b) 100 groups"),
        ("b500", "(b) 500 groups"), ("b1007", "(b) 1007 groups")]
def ms(times):
    return f"{statistics.median(times)*1000:6.2f} ({min(times)*1000:.2f}-{max(times)*1000:.2f})"
print("| workload | reader ms median (min-max) | baseline ms median (min-max) | ratio of medians | median of round ratios | reader peak RSS |")
print("|---|---|---|---|---|---|")
for name, label in rows:
    times = {"reader": [], "baseline": []}
    ratios = []
    for path in sorted(glob.glob(os.path.join(results, name + ".*.json"))):
        data = {r["command"]: r for r in json.load(open(path))["results"]}
        for side in times:
            times[side] += data[side]["times"]
        ratios.append(data["reader"]["median"] / data["baseline"]["median"])
    with open(os.path.join(results, name + ".rss")) as f:
        rss = max(int(line) for line in f if line.strip())
    reader, base = times["reader"], times["baseline"]
    print(f"| {label} | {ms(reader)} | {ms(base)} | "
          f"{statistics.median(reader)/statistics.median(base):.2f}x | "
          f"{statistics.median(ratios):.2f}x | {rss/1024:.1f} MB |")
PY
