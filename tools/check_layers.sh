#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, a
# sibling platform part, or another part's private header, or when curses is
# included outside its backend. Layers from the bottom:
#   platform: nntp < dos < interp, dbase (side by side) < kit < terminal
#   then frame < posting < groups < articles < app
# Tests count as their folder's layer (tests/frame is frame); a header of
# tests/support counts as the highest layer it reaches.
set -euo pipefail
cd "$(dirname "$0")/.."

# rank and part of a path below src/ or tests/ ("platform/dos/x.h", "frame/y.cpp")
layer_of() {
  case "$1" in
    platform/nntp/*) echo "0 nntp" ;;
    platform/dos/*) echo "1 dos" ;;
    platform/interp/*) echo "2 interp" ;;
    platform/dbase/*) echo "2 dbase" ;;
    platform/kit/*) echo "3 kit" ;;
    platform/terminal/*) echo "4 terminal" ;;
    frame/*) echo "5 frame" ;;
    posting/*) echo "6 posting" ;;
    groups/*) echo "7 groups" ;;
    articles/*) echo "8 articles" ;;
    app/*) echo "9 app" ;;
    *) echo "" ;;
  esac
}

# Headers only their own part may include.
private_part() {
  case "$1" in
    platform/dbase/dbf_bytes.h | platform/dbase/dbf_file.h | platform/dbase/dbf_read_file.h | \
      platform/dbase/chunk_pool.h | \
      platform/dbase/ndx_index.h) echo dbase ;;
    platform/terminal/terminal_internal.h | platform/terminal/terminal_ncurses.h | \
      platform/terminal/terminal_ansi.h | platform/terminal/terminal_backend.h | \
      platform/terminal/ansi_screen_writer.h | platform/terminal/ansi_key_decoder.h) echo terminal ;;
    *) echo "" ;;
  esac
}

includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}

# The highest layer a tests/support header reaches ("rank part"), or "".
declare -A supportLayer
support_layer() {
  local header=$1
  if [[ -v supportLayer[$header] ]]; then
    echo "${supportLayer[$header]}"
    return
  fi
  supportLayer[$header]=""  # guards against include cycles
  local best="" inc l
  while read -r inc; do
    [[ -z $inc ]] && continue
    if [[ $inc == support/* ]]; then
      [[ -f tests/$inc ]] && l=$(support_layer "$inc") || l=""
    else
      l=$(layer_of "$inc")
    fi
    if [[ -n $l && (-z $best || ${l%% *} -gt ${best%% *}) ]]; then
      best=$l
    fi
  done < <(includes "tests/$header")
  supportLayer[$header]=$best
  echo "$best"
}

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

check_file() {
  local file=$1 rel=$2
  local own
  own=$(layer_of "$rel")
  [[ -z $own ]] && return
  local ownRank=${own%% *} ownPart=${own#* } inc l rank part priv
  while read -r inc; do
    [[ -z $inc ]] && continue
    if [[ $inc == support/* && $file == tests/* ]]; then
      [[ -f tests/$inc ]] || continue
      l=$(support_layer "$inc")
    else
      l=$(layer_of "$inc")
    fi
    [[ -z $l ]] && continue
    rank=${l%% *}
    part=${l#* }
    if ((rank > ownRank)); then
      fail "$file: includes $inc ($part lies above $ownPart)"
    elif ((rank == ownRank)) && [[ $part != "$ownPart" ]]; then
      fail "$file: includes $inc ($part and $ownPart lie side by side)"
    fi
    priv=$(private_part "$inc")
    if [[ -n $priv && $priv != "$ownPart" ]]; then
      fail "$file: includes $inc, which is private to the $priv part"
    fi
  done < <(includes "$file")
}

while IFS= read -r file; do
  check_file "$file" "${file#src/}"
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

while IFS= read -r file; do
  check_file "$file" "${file#tests/}"
done < <(find tests -path tests/support -prune -o \( -name '*.h' -o -name '*.cpp' \) -print | sort)

# Curses belongs to its backend alone.
while IFS= read -r file; do
  [[ $file == src/platform/terminal/terminal_ncurses.cpp ]] && continue
  fail "$file: includes curses outside src/platform/terminal/terminal_ncurses.cpp"
done < <(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<n?curses' src tests fuzz bench || true)

if ((failures > 0)); then
  echo "$failures include(s) break the layer order" >&2
  exit 1
fi
echo "layer order kept"
