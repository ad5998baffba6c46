#!/usr/bin/env bash
# A standalone nnrpd beside the test's innd (tests/tools/inn/inn_server.sh):
# the same spool and overview, its own inn.conf and readers.conf under
# INNDIR/NAME, listening on 127.0.0.1:PORT in the foreground as news, so
# that the test stops it by the process group it started.
#   nnrpd_server.sh INNDIR NAME PORT KIND...
# KIND: plain, tls (a certificate for 127.0.0.1 and localhost made here,
# its CA as INNDIR/NAME/ca.pem; TLS from the start), starttls (the same
# certificate, STARTTLS offered), auth (readers must log in as "reader"
# with the password "right"), readonly (no posting).
set -euo pipefail

bin=/usr/lib/news/bin
inndir=${1:?inn dir}
name=${2:?name}
port=${3:?port}
shift 3
dir="$inndir/$name"
rm -rf "$dir"
mkdir -p "$dir"
sed -e '/^\(pathetc\|tls[a-z]*\):/d' "$inndir/etc/inn.conf" >"$dir/inn.conf"
cp -r "$inndir/etc" "$dir/etc"
echo "pathetc: $dir/etc" >>"$dir/inn.conf"

tls=no
auth=no
readonly=no
start=()
for kind in "$@"; do
  case "$kind" in
    plain) ;;
    tls) tls=yes; start=(-S) ;;
    starttls) tls=yes ;;
    auth) auth=yes ;;
    readonly) readonly=yes ;;
    *) echo "nnrpd_server.sh: unknown kind $kind" >&2; exit 2 ;;
  esac
done

if [ $tls = yes ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=TIDEPOOL test CA" \
    -keyout "$dir/ca-key.pem" -out "$dir/ca.pem" >/dev/null 2>&1
  openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$dir/key.pem" -out "$dir/req.pem" >/dev/null 2>&1
  printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$dir/san.ext"
  openssl x509 -req -in "$dir/req.pem" -CA "$dir/ca.pem" -CAkey "$dir/ca-key.pem" \
    -CAcreateserial -days 2 -extfile "$dir/san.ext" -out "$dir/cert.pem" >/dev/null 2>&1
  chmod 644 "$dir/ca.pem" "$dir/cert.pem"
  chmod 600 "$dir/key.pem"
  cat >>"$dir/inn.conf" <<CONF
tlscertfile: $dir/cert.pem
tlskeyfile: $dir/key.pem
tlscafile: $dir/ca.pem
CONF
fi

if [ $auth = yes ]; then
  printf 'reader:%s\n' "$(openssl passwd -6 right)" >"$dir/etc/passwd"
  cat >"$dir/etc/readers.conf" <<CONF
auth "readers" {
    hosts: "localhost, 127.0.0.1"
    auth: "ckpasswd -f $dir/etc/passwd"
}
access "readers" {
    users: "reader"
    newsgroups: "*"
    access: RP
}
CONF
fi

if [ $readonly = yes ]; then
  sed -i 's/access: RP/access: R/' "$dir/etc/readers.conf"
fi

chown -R news:news "$dir"
# Bounded, should the test that started it never stop it.
exec timeout --kill-after=5 1800 runuser -u news -- env INNCONF="$dir/inn.conf" "$bin/nnrpd" -D -f -n -b 127.0.0.1 -p "$port" "${start[@]}"
