#!/usr/bin/env bash
# Installs INN (Debian package inn2) for the end-to-end test, as root. No
# service starts while the package is set up: the test runs its own innd as
# news on 127.0.0.1 and stops it. The package's set-up stops on a host name
# without a domain, so INN is given one and the set-up finished.
set -euo pipefail
if dpkg-query -W -f='${db:Status-Status}' inn2 2>/dev/null | grep -qx installed; then
  exit 0
fi
own_policy=0
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
  chmod 755 /usr/sbin/policy-rc.d
  own_policy=1
fi
apt=(apt-get -o DPkg::Lock::Timeout=600)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends inn2 || true
sed -i 's/^#\?domain:.*/domain: tidepool.test/' /etc/news/inn.conf
sed -i 's/^#\?bindaddress:.*/bindaddress: 127.0.0.1/' /etc/news/inn.conf
DEBIAN_FRONTEND=noninteractive dpkg --configure -a
[ "$own_policy" = 0 ] || rm -f /usr/sbin/policy-rc.d
dpkg-query -W -f='${db:Status-Status}' inn2 | grep -qx installed
