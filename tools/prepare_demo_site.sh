#!/usr/bin/env bash
# Lays out a scratch copy of the demo BBS in SITE, with its group table
# written by the given build_tables program and our uuencode and uudecode
# (built beside it) in the site's bin.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: prepare_demo_site.sh SITE BUILD_TABLES" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
site=$1
rm -rf "$site"
mkdir -p "$(dirname "$site")"
cp -R "$top/demo/site" "$site"
"$2" "$top/demo/groups.txt" "$site/waffle/bin"
tools_dir=$(dirname "$2")
for program in uuencode uudecode; do
  install -m 755 "$tools_dir/$program" "$site/bin/$program"
done
