#!/usr/bin/env bash
# Removes the CMake build folder DIR when it was configured for another source
# folder (the clone was moved or copied), so that the next configure starts
# clean instead of failing on the old cache.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: check_build_dir.sh DIR" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd -P)
cache="$1/CMakeCache.txt"
[ -f "$cache" ] || exit 0
home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
if [ -n "$home" ] && [ "$(cd "$home" 2>/dev/null && pwd -P)" = "$top" ]; then
  exit 0
fi
echo "$1 was configured for ${home:-another folder}; building it anew."
rm -rf -- "$1"
