#!/usr/bin/env bash
# Writes the demo's paging group into DIR: 300 articles in 50 threads of six,
# interleaved as a busy group's are, so that the article list has several
# pages to go through.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: make_paging_group.sh DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
senders=("Kim Lee <kim@ortho.example.org>" "dmr@lab.example.com (Dennis Reed)"
  "anna@uni.example.de" "Lena Berg <lena@example.se>" "pat@example.net"
  "walter@bbs.example.net (Walter Q. Hinz)" "Mary Ann Example <mae@example.com>")
topics=("Backing up the message base" "Which modem string for 14400?" "Door games worth running"
  "Echo mail over a second line" "Upload ratios, yes or no" "Colour schemes for the menus"
  "Nightly maintenance order" "Time limits per call" "Welcome screen ideas"
  "Keeping the user list tidy")
threads=50
for n in $(seq 1 300); do
  t=$(((n - 1) % threads))
  k=$(((n - 1) / threads))
  subject="${topics[t % ${#topics[@]}]} (part $((t / ${#topics[@]} + 1)))"
  if [ "$k" -gt 0 ]; then
    subject="Re: $subject"
  fi
  from=${senders[(t + k) % ${#senders[@]}]}
  {
    printf 'Path: demo!gateway!news\r\n'
    printf 'From: %s\r\n' "$from"
    printf 'Newsgroups: demo.paging\r\n'
    printf 'Subject: %s\r\n' "$subject"
    printf 'Date: %d Jan 94 %02d:%02d:00 GMT\r\n' $((1 + n / 30)) $((n % 24)) $((n % 60))
    printf 'Message-ID: <demo-paging-%d@demo.example.org>\r\n' "$n"
    printf 'Organization: Demo BBS\r\n'
    printf 'Lines: 2\r\n\r\n'
    if [ "$k" -gt 0 ]; then
      printf '> What do others do here?\r\n\r\nReply %d in this thread, article %d.\r\n' "$k" "$n"
    else
      printf 'What do others do here?\r\nArticle %d starts the thread.\r\n' "$n"
    fi
  } >"$dir/$n"
done
