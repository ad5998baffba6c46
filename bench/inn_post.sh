#!/usr/bin/env bash
# Times a post through the INN adapter (tidepool-inn-rnews) with a group
# table of 100,000 groups against one of 10, side by side, each on its own
# private innd (tests/tools/inn/inn_server.sh, 127.0.0.1, a free port), and
# the full sync of the 100,000 groups that every post used to cost. Needs
# root and Debian's inn2 (tools/install_inn.sh), hyperfine and python3.
# Usage: bench/inn_post.sh [RUNS]   (a side, default 40, in BENCH_ROUNDS
# rounds, default 4, that take turns at going first)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
runs=${1:-40}
rounds=${BENCH_ROUNDS:-4}
jobs=${BENCH_JOBS:-6}
out="$top/build/bench"
[ "$(id -u)" -eq 0 ] || { echo "inn_post.sh: innd runs as news: run this as root" >&2; exit 1; }
[ -x /usr/lib/news/bin/innd ] || { echo "inn_post.sh: needs INN (tools/install_inn.sh)" >&2; exit 1; }
if [ -x tools/ensure_deps.sh ]; then
  tools/ensure_deps.sh build bench
fi
cmake -S . -B "$out" -DTIDEPOOL_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" -j"$jobs" --target tidepool-inn-rnews tidepool-inn-sync >/dev/null

work="$out/inn-post"
server="$top/tests/tools/inn/inn_server.sh"
servers=()
stop_servers() {
  for dir in "${servers[@]}"; do "$server" stop "$dir" || true; done
}
trap stop_servers EXIT
rm -rf "$work"
mkdir -p "$work"

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# NAME GROUPS: an innd with that many groups, its table written by the sync,
# and a post command that offers a new article to bench.g000001 each run.
make_side() {
  local name=$1 count=$2 site="$work/$1" port
  mkdir -p "$site/tables" "$site/user"
  python3 -c "
import sys
with open(sys.argv[1], 'w') as f:
    for i in range(1, int(sys.argv[2]) + 1):
        f.write('bench.g%06d y\n' % i)
" "$site/groups" "$count"
  port=$(free_port)
  servers+=("$site/inn")
  "$server" start "$site/inn" "$port" "$site/groups"
  cat >"$site/inn.conf" <<CONF
active $site/inn/db/active
moderators $site/no-moderators
spool $site/inn/spool/articles
tables $site/tables
nntp_port $port
CONF
  "$out/tools/tidepool-inn-sync" "$site/inn.conf"
  # Each run a new Message-ID, made by the shell that both sides start.
  cat >"$site/post" <<POST
#!/bin/sh
id="<\$(date +%s%N).\$\$@bench.example>"
printf 'Path: bbs!bench\r\nFrom bench\r\nFrom: bench@bbs\r\nNewsgroups: bench.g000001\r\nSubject: bench\r\nMessage-ID: %s\r\nDate: Sat, 02 Jan 2027 12:00:00 +0000\r\n\r\nA line of body.\r\n' "\$id" >'$site/user/post.txt'
TIDEPOOL_INN_CONF='$site/inn.conf' exec '$out/tools/tidepool-inn-rnews' <'$site/user/post.txt'
POST
  chmod 755 "$site/post"
  "$site/post" || { echo "inn_post.sh: the first post on $name failed" >&2; exit 1; }
}
make_side g10 10
make_side g100000 100000

results="$work/results"
mkdir -p "$results"
per=$(((runs + rounds - 1) / rounds))
for ((round = 0; round < rounds; ++round)); do
  if ((round % 2 == 0)); then
    set -- -n "10 groups" "$work/g10/post" -n "100000 groups" "$work/g100000/post"
  else
    set -- -n "100000 groups" "$work/g100000/post" -n "10 groups" "$work/g10/post"
  fi
  hyperfine -N --warmup 3 --runs "$per" --export-json "$results/post.$round.json" "$@" >/dev/null
done
hyperfine -N --warmup 1 --runs 5 --export-json "$results/sync.json" \
  -n "sync" "$out/tools/tidepool-inn-sync $work/g100000/inn.conf" >/dev/null
for _ in 1 2 3; do
  /usr/bin/time -f %M -o "$results/post.rss" -a "$work/g100000/post"
  /usr/bin/time -f %M -o "$results/sync.rss" -a \
    "$out/tools/tidepool-inn-sync" "$work/g100000/inn.conf"
done
ls -l "$work/g100000/tables" | awk '{s += $5} END {printf "tables of 100000 groups: %.0f MB\n", s / 1e6}'

python3 - "$results" <<'PY'
import glob, json, os, statistics, sys
results = sys.argv[1]
times = {"10 groups": [], "100000 groups": []}
ratios = []
for path in sorted(glob.glob(os.path.join(results, "post.*.json"))):
    data = {r["command"]: r for r in json.load(open(path))["results"]}
    for side in times:
        times[side] += data[side]["times"]
    ratios.append(data["100000 groups"]["median"] / data["10 groups"]["median"])
def ms(t):
    return f"{statistics.median(t)*1000:7.2f} ({min(t)*1000:.2f}-{max(t)*1000:.2f})"
def rss(name):
    with open(os.path.join(results, name + ".rss")) as f:
        return max(int(line) for line in f if line.strip()) / 1024
small, large = times["10 groups"], times["100000 groups"]
sync = json.load(open(os.path.join(results, "sync.json")))["results"][0]["times"]
print("| workload | ms median (min-max) | peak RSS |")
print("|---|---|---|")
print(f"| (c) post, table of 10 groups | {ms(small)} | |")
print(f"| (c) post, table of 100000 groups | {ms(large)} | {rss('post'):.1f} MB |")
print(f"| full sync of 100000 groups (cron) | {ms(sync)} | {rss('sync'):.1f} MB |")
print(f"\n100000 against 10 groups: ratio of medians "
      f"{statistics.median(large)/statistics.median(small):.2f}x, "
      f"median of round ratios {statistics.median(ratios):.2f}x")
PY
