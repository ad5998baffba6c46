#!/usr/bin/env bash
# Lays out a scratch copy of the demo BBS in SITE, with its group table
# written by the given build_tables program, the demo's news intake
# (demo_rnews, by default the one beside build_tables) installed as
# SITE/bin/RNEWS, and our uuencode and uudecode (built beside build_tables)
# in SITE/bin. The reader finds RNEWS on the PATH: put SITE/bin first.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: prepare_demo_site.sh SITE BUILD_TABLES [DEMO_RNEWS]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
site=$1
rnews=${3:-$(dirname "$2")/demo_rnews}
if [ ! -x "$rnews" ]; then
  echo "prepare_demo_site.sh: no news intake at $rnews" >&2
  exit 1
fi
rm -rf "$site"
mkdir -p "$(dirname "$site")"
cp -R "$top/demo/site" "$site"
"$top/tools/make_paging_group.sh" "$site/news/demo/paging"
"$2" "$top/demo/groups.txt" "$site/waffle/bin"
cp "$rnews" "$site/bin/RNEWS"
tools_dir=$(dirname "$2")
for program in uuencode uudecode tidepool-mimeview; do
  install -m 755 "$tools_dir/$program" "$site/bin/$program"
done
