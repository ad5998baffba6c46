#!/usr/bin/env bash
# Sets up the door on a BBS tree beside INN, as the user the BBS runs the
# door as (not root: the files it lays out must be that user's own).
#
#   INNCONF=/etc/news/inn.conf tools/inn/setup-door.sh BBS PROGRAMS CONF [DOOR_PATH]
#
#   BBS        the BBS tree, drive C of the door (made when missing)
#   PROGRAMS   where tidepool, tidepool-inn-sync, -rnews, -rmail, uuencode
#              and uudecode are installed
#   CONF       the bridge's settings file (/etc/tidepool/inn.conf); written
#              from INN's inn.conf when missing, kept when there
#   DOOR_PATH  the PATH the BBS starts the door with; by default
#              BBS/door-bin:/usr/local/bin:/usr/bin:/bin
#
# It reads INN's settings (INNCONF, default /etc/news/inn.conf), checks
# that INN stores plain article files, lays out the BBS's files (those
# already there are kept), links the adapters as RNEWS and RMAIL, writes the
# group table once, checks that DOOR_PATH finds the adapters before any
# other RNEWS or RMAIL, and writes BBS/tidepool-door, which starts the door
# with the drives, PATH and settings it needs:
#
#   BBS/tidepool-door 'c:\tidepool.cfg' LOGIN GROUP LEVEL FIRST LAST
set -euo pipefail

die() {
  echo "setup-door.sh: $*" >&2
  exit 1
}

[ $# -ge 3 ] && [ $# -le 4 ] ||
  die "usage: INNCONF=/etc/news/inn.conf setup-door.sh BBS PROGRAMS CONF [DOOR_PATH]"
[ "$(id -u)" -ne 0 ] ||
  die "run this as the user the BBS runs the door as (runuser -u USER -- $0 ...), not as root"

top=$(cd "$(dirname "$0")/../.." && pwd)
bbs=$1
programs=$(cd "$2" && pwd) || die "no directory $2"
conf=$3
door_path=${4:-$bbs/door-bin:/usr/local/bin:/usr/bin:/bin}
innconf=${INNCONF:-/etc/news/inn.conf}

# Paths end up in TIDEPOOL_DRIVES (";" and "=" separate it) and in quoted
# shell lines.
for path in "$bbs" "$programs" "$conf"; do
  case "$path" in
    /*) ;;
    *) die "$path: give an absolute path" ;;
  esac
  case "$path" in
    *[\;=\'\"\\]* | *[[:space:]]*) die "$path: a path with a blank, ; = quote or backslash cannot be mapped" ;;
  esac
done
case "$door_path" in
  *\'*) die "the door's PATH cannot hold a quote" ;;
esac
for program in tidepool tidepool-inn-sync tidepool-inn-rnews tidepool-inn-rmail uuencode uudecode; do
  [ -x "$programs/$program" ] || die "$programs/$program is missing"
done

# INN's settings: "key: value" lines, a value in double quotes or not.
[ -r "$innconf" ] || die "cannot read INN's settings $innconf (INNCONF)"
inn_value() {
  local v
  v=$(sed -n "s/^$1:[[:space:]]*//p" "$innconf" | head -n 1 | sed 's/[[:space:]]*$//; s/^"\(.*\)"$/\1/')
  echo "${v:-$2}"
}
pathdb=$(inn_value pathdb /var/lib/news)
pathetc=$(inn_value pathetc /etc/news)
spool=$(inn_value patharticles "$(inn_value pathspool /var/spool/news)/articles")
port=$(inn_value port 119)
host=$(inn_value bindaddress 127.0.0.1)
case "$host" in
  all | any | 0.0.0.0 | "") host=127.0.0.1 ;;
esac
case "$(inn_value wireformat false)" in
  false | no | off) ;;
  *) die "$innconf has wireformat true: the reader needs articles stored with plain line ends (wireformat: false)" ;;
esac
grep -Eq '^[[:space:]]*method[[:space:]]+tradspool' "$pathetc/storage.conf" 2>/dev/null ||
  die "$pathetc/storage.conf stores no articles with tradspool: the reader needs one file an article"
[ -r "$pathdb/active" ] || die "cannot read INN's $pathdb/active as $(id -un)"
[ -d "$spool" ] && [ -x "$spool" ] || die "cannot enter INN's spool $spool as $(id -un)"

# The BBS's files, from the demo BBS where the sysop has none yet.
mkdir -p "$bbs"/{bin,door-bin,waffle/bin,waffle/system,waffle/user}
[ -w "$bbs/waffle/bin" ] || die "$bbs/waffle/bin is not writable for $(id -un)"
[ -e "$bbs/tidepool.cfg" ] || cp "$top/demo/site/tidepool.cfg" "$bbs/tidepool.cfg"
for program in view edit; do
  [ -e "$bbs/bin/$program" ] || install -m 755 "$top/demo/site/bin/$program" "$bbs/bin/$program"
done
for program in uuencode uudecode; do
  install -m 755 "$programs/$program" "$bbs/bin/$program"
done
if [ ! -e "$bbs/waffle/system/static" ]; then
  # The Date header is the door's local time followed by the zone given
  # here: tidepool-door runs the door in UTC, so that is +0000 all year.
  printf 'node: %s\r\norgan: %s\r\ntimezone: +0000\r\nuser: c:\\waffle\\user\r\nmail_ok: 10\r\nnetmail_ok: 50\r\n' \
    "$(hostname -s)" "TIDEPOOL BBS" >"$bbs/waffle/system/static"
fi
ln -sfn "$programs/tidepool-inn-rnews" "$bbs/door-bin/RNEWS"
ln -sfn "$programs/tidepool-inn-rmail" "$bbs/door-bin/RMAIL"

if [ ! -e "$conf" ]; then
  mkdir -p "$(dirname "$conf")"
  cat >"$conf" <<CONF
# The INN bridge's settings, written by setup-door.sh from $innconf.
active      $pathdb/active
moderators  $pathetc/moderators
spool       $spool
dos_spool   N:
tables      $bbs/waffle/bin
nntp_host   $host
nntp_port   $port
sendmail    /usr/sbin/sendmail
# rules     /etc/tidepool/groups.rules
CONF
  echo "setup-door.sh: wrote $conf"
else
  echo "setup-door.sh: kept $conf as it is"
fi
"$programs/tidepool-inn-sync" "$conf" || die "the first sync failed"

# The reader finds RNEWS and RMAIL on the PATH as DOS does: in each
# directory in turn, a runnable file of that name in any letter case (or
# with .EXE, .COM or .BAT) wins. Debian's /usr/bin/rnews is INN's own, which
# refuses the reader's envelope line.
first_on_path() {  # NAME: the file the reader would run
  local dir entry base stem
  local IFS=:
  for dir in $door_path; do
    case "$dir" in /*) ;; *) continue ;; esac
    [ -d "$dir" ] || continue
    for entry in "$dir"/*; do
      base=$(basename "$entry" | tr '[:lower:]' '[:upper:]')
      stem=${base%.EXE}
      stem=${stem%.COM}
      stem=${stem%.BAT}
      if [ "$base" = "$1" ] || [ "$stem" = "$1" ]; then
        if [ -f "$entry" ] && [ -x "$entry" ]; then
          echo "$entry"
          return
        fi
      fi
    done
  done
}
for name in RNEWS RMAIL; do
  adapter=$programs/tidepool-inn-${name,,}
  found=$(first_on_path "$name")
  [ -n "$found" ] || die "the door's PATH ($door_path) finds no $name: put $bbs/door-bin first"
  [ "$(readlink -f "$found")" = "$(readlink -f "$adapter")" ] ||
    die "the door's PATH ($door_path) finds $found as $name before $bbs/door-bin/$name: put $bbs/door-bin first"
done

cat >"$bbs/tidepool-door" <<DOOR
#!/bin/sh
# Starts the door for one caller (written by setup-door.sh):
#   tidepool-door 'c:\\tidepool.cfg' LOGIN GROUP LEVEL FIRST LAST
cd '$bbs' || exit 1
TIDEPOOL_DRIVES='C=$bbs;N=$spool'
PATH='$door_path'
TIDEPOOL_INN_CONF='$conf'
TZ=UTC
export TIDEPOOL_DRIVES PATH TIDEPOOL_INN_CONF TZ
exec '$programs/tidepool' "\$@"
DOOR
chmod 755 "$bbs/tidepool-door"
echo "setup-door.sh: the door starts with $bbs/tidepool-door 'c:\\tidepool.cfg' LOGIN GROUP LEVEL FIRST LAST"
