#!/usr/bin/env bash
# Entering a group of 16350 articles (703 a page) on a drive that is a news
# server: the reader against INN's nnrpd on 127.0.0.1, side by side with a
# bare client (bench/nntp_baseline.cpp) that sends the same MODE READER,
# GROUP, LISTGROUP and OVER of the first page and reads the answers. The
# reader starts, loads the list of 1007 joined groups, enters the group,
# leaves. Needs INN (Debian's inn2) and root: innd and nnrpd run as news,
# as in the end-to-end tests (tests/tools/inn/inn_server.sh,
# tests/tools/nntp/nnrpd_server.sh). Usage: bench/nntp.sh [RUNS]
# (a side, default 80, in BENCH_ROUNDS rounds, default 8)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-80}
rounds=${BENCH_ROUNDS:-8}
jobs=${BENCH_JOBS:-6}
out="$top/build/bench"
if [ "$(id -u)" -ne 0 ] || [ ! -x /usr/lib/news/bin/nnrpd ]; then
  echo "bench/nntp.sh: needs root and INN (tools/install_inn.sh)" >&2
  exit 1
fi
tools/ensure_deps.sh build bench
cmake -S . -B "$out" -DTIDEPOOL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$jobs" >/dev/null
g++ -O2 -static -std=c++20 -o "$out/nntp_baseline" bench/nntp_baseline.cpp

work="$top/build/bench-nntp"
site="$work/site"
inn="$work/inn"
group=aaa.bench.big
port_of() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# The site as bench/run.sh makes it, the big group's directory on drive N.
if [ ! -f "$site/.complete" ]; then
  rm -rf "$site"
  python3 bench/make_site.py "$site" 16350 1007
  sed -i 's/^dir = c:\\news\\big$/dir = N:\\aaa\\bench\\big/' "$site/groups.txt"
  mkdir -p "$site/waffle/bin"
  "$out/tools/build_tables" "$site/groups.txt" "$site/waffle/bin"
  touch "$site/.complete"
fi

innd_port=$(port_of)
printf '%s y The benchmark group\n' "$group" >"$work/groups"
cleanup() {
  if [ -n "${nnrpd_pid:-}" ]; then
    kill -- -"$nnrpd_pid" 2>/dev/null || true
    wait "$nnrpd_pid" 2>/dev/null || true
  fi
  tests/tools/inn/inn_server.sh stop "$inn" || true
}
trap cleanup EXIT
tests/tools/inn/inn_server.sh start "$inn" "$innd_port" "$work/groups" >/dev/null
# The site's articles, with plain line ends, in one batch.
python3 - "$site/news/big" "$work/batch" <<'PY'
import os, sys
src, dst = sys.argv[1], sys.argv[2]
with open(dst, "wb") as out:
    for n in range(1, 16351):
        data = open(os.path.join(src, str(n)), "rb").read().replace(b"\r\n", b"\n")
        out.write(b"#! rnews %d\n" % len(data) + data)
PY
INNCONF="$inn/etc/inn.conf" /usr/lib/news/bin/rnews -N <"$work/batch"
for _ in $(seq 1 600); do
  [ -f "$inn/spool/articles/aaa/bench/big/16350" ] && break
  sleep 0.1
done

nntp_port=$(port_of)
setsid tests/tools/nntp/nnrpd_server.sh "$inn" bench "$nntp_port" plain >/dev/null 2>&1 &
nnrpd_pid=$!
for _ in $(seq 1 100); do
  "$out/nntp_baseline" "$nntp_port" "$group" 703 2>/dev/null && break
  sleep 0.1
done

printf '<Enter>Q' >"$out/keys-nntp.txt"
results="$out/results-nntp"
rm -rf "$results"
mkdir -p "$results"
per=$(((runs + rounds - 1) / rounds))
(
  cd "$site"
  export TIDEPOOL_DRIVES="C=$site;N=nntp://127.0.0.1:$nntp_port"
  export TIDEPOOL_KEYS="$out/keys-nntp.txt"
  reader_cmd="$out/tidepool c:\\tidepool.cfg bench 1 100 Bench User"
  baseline_cmd="$out/nntp_baseline $nntp_port $group 703"
  for ((round = 0; round < rounds; ++round)); do
    if ((round % 2 == 0)); then
      hyperfine -N --warmup 2 --runs "$per" --export-json "$results/$round.json" \
        -n reader "$reader_cmd" -n baseline "$baseline_cmd" >/dev/null
    else
      hyperfine -N --warmup 2 --runs "$per" --export-json "$results/$round.json" \
        -n baseline "$baseline_cmd" -n reader "$reader_cmd" >/dev/null
    fi
  done
  # The reader's page as it was shown, to see that it read the group.
  TIDEPOOL_SCREEN="$results/screen.log" "$out/tidepool" 'c:\tidepool.cfg' bench 1 100 Bench User \
    >/dev/null 2>&1 || true
)
grep -q "Pages: 24" "$results/screen.log" || {
  echo "bench/nntp.sh: the reader did not show the group's 24 pages" >&2
  exit 1
}

python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
results = sys.argv[1]
times = {"reader": [], "baseline": []}
ratios = []
for path in sorted(glob.glob(os.path.join(results, "*.json"))):
    data = {r["command"]: r for r in json.load(open(path))["results"]}
    for side in times:
        times[side] += data[side]["times"]
    ratios.append(data["reader"]["median"] / data["baseline"]["median"])
def ms(t):
    return f"{statistics.median(t)*1000:6.2f} ({min(t)*1000:.2f}-{max(t)*1000:.2f})"
r, b = times["reader"], times["baseline"]
print("| workload | reader ms median (min-max) | bare client ms median (min-max) | ratio of medians | median of round ratios |")
print("|---|---|---|---|---|")
print(f"| enter 16350 articles over NNTP (703 a page) | {ms(r)} | {ms(b)} | "
      f"{statistics.median(r)/statistics.median(b):.2f}x | {statistics.median(ratios):.2f}x |")
PY
