#!/usr/bin/env bash
# A private INN server for the end-to-end test: its own inn.conf (found by
# INN's programs through INNCONF), spool, database and run directory under
# DIR, tradspool storage with plain-text articles, listening on 127.0.0.1
# only. innd runs as the news user and is stopped by "stop".
#   inn_server.sh start DIR PORT GROUPS_FILE   GROUPS_FILE: "name flag" lines
#   inn_server.sh stop DIR
set -euo pipefail

bin=/usr/lib/news/bin
cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: inn_server.sh start|stop DIR ..." >&2; exit 2; }
export INNCONF="$dir/etc/inn.conf"

as_news() { runuser -u news -- env INNCONF="$INNCONF" "$@"; }

stop_server() {
  local pidfile="$dir/run/innd.pid"
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  as_news "$bin/ctlinnd" -t 20 shutdown "test over" >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$pidfile"; return 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$pidfile"
}

write_conf() {
  local port=$1
  sed -e '/^\(domain\|pathhost\|port\|bindaddress6\?\|wireformat\|doinnwatch\|organization\|artcutoff\|nnrpdloadlimit\):/d' \
      -e '/^path[a-z]*:/d' /etc/news/inn.conf >"$INNCONF"
  cat >>"$INNCONF" <<CONF
domain:                      tidepool.test
pathhost:                    news.tidepool.test
organization:                "TIDEPOOL test server"
port:                        $port
bindaddress:                 127.0.0.1
wireformat:                  false
doinnwatch:                  false
artcutoff:                   0
nnrpdloadlimit:              0
pathnews:                    /usr/lib/news
pathbin:                     /usr/lib/news/bin
pathcontrol:                 /usr/lib/news/bin/control
pathfilter:                  $dir/etc/filter
pathetc:                     $dir/etc
pathdb:                      $dir/db
pathrun:                     $dir/run
pathlog:                     $dir/log
pathhttp:                    $dir/http
pathspool:                   $dir/spool
patharticles:                $dir/spool/articles
patharchive:                 $dir/spool/archive
pathincoming:                $dir/spool/incoming
pathoutgoing:                $dir/spool/outgoing
pathoverview:                $dir/spool/overview
pathtmp:                     $dir/spool/incoming/tmp
CONF
}

start_server() {
  local port=$1 groups=$2
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir"/{etc,db,run,log,http} "$dir"/spool/{articles,archive,incoming/tmp,incoming/bad,outgoing,overview}
  cp -r /etc/news/. "$dir/etc/"
  write_conf "$port"
  cat >"$dir/etc/storage.conf" <<CONF
method tradspool {
    newsgroups: *
    class: 0
}
CONF
  cat >"$dir/etc/readers.conf" <<CONF
auth "local" {
    hosts: "localhost, 127.0.0.1"
    default: "<local>"
}
access "local" {
    users: "<local>"
    newsgroups: "*"
    access: RP
}
CONF
  printf 'control 0000000000 0000000001 n\ncontrol.cancel 0000000000 0000000001 n\njunk 0000000000 0000000001 n\n' >"$dir/db/active"
  : >"$dir/db/newsgroups"
  while read -r name flag desc; do
    [ -n "$name" ] || continue
    printf '%s 0000000000 0000000001 %s\n' "$name" "$flag" >>"$dir/db/active"
    [ -z "$desc" ] || printf '%s\t%s\n' "$name" "$desc" >>"$dir/db/newsgroups"
  done <"$groups"
  : >"$dir/db/active.times"
  : >"$dir/db/history"
  chown -R news:news "$dir"
  as_news "$bin/makedbz" -i -o >/dev/null
  as_news "$bin/innd" -P "$port"
  for _ in $(seq 1 100); do
    as_news "$bin/ctlinnd" -t 2 mode >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "inn_server.sh: innd did not come up; see $dir/log" >&2
  stop_server
  return 1
}

case "$cmd" in
  start) start_server "${3:?port}" "${4:?groups file}" ;;
  stop) stop_server ;;
  *) echo "usage: inn_server.sh start|stop DIR ..." >&2; exit 2 ;;
esac
