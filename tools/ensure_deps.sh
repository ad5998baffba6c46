#!/usr/bin/env bash
# Makes sure the Debian packages for the given needs (build, demo, test, bench, ci;
# see tools/packages.txt) are installed. As root the missing ones are
# installed with apt-get; otherwise the one command that installs them is
# printed and the script fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
list="$top/tools/packages.txt"
if [ $# -eq 0 ]; then
  echo "usage: ensure_deps.sh NEED... (build, demo, test, bench, ci)" >&2
  exit 2
fi

wanted=()
while read -r pkg need _; do
  case "$pkg" in '' | '#'*) continue ;; esac
  for n in "$@"; do
    if [ "$n" = "$need" ]; then
      wanted+=("$pkg")
      break
    fi
  done
done <"$list"

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "ensure_deps: no dpkg here, so the packages are not checked; they are: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  if [ "$status" != installed ]; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing the missing packages: ${missing[*]}"
# Another apt run on the machine is waited for rather than failed on.
apt=(apt-get -o DPkg::Lock::Timeout=600)
if ! "${apt[@]}" update || ! DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y \
  --no-install-recommends "${missing[@]}"; then
  echo "ensure_deps: installing ${missing[*]} failed" >&2
  exit 1
fi
