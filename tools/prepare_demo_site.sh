#!/usr/bin/env bash
# Lays out a scratch copy of the demo BBS in SITE, with its group table
# written by the given build_tables program.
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
"$top/tools/make_paging_group.sh" "$site/news/demo/paging"
"$2" "$top/demo/groups.txt" "$site/waffle/bin"
