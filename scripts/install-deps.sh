#!/bin/sh
# Installs the Debian 12 packages that building, running and testing need,
# but only those that are missing, so a second run changes nothing.
set -eu

PACKAGES="
cmake g++ make pkg-config
qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
qt6-charts-dev libqt6opengl6-dev
qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
qt6-tools-dev qt6-l10n-tools
fonts-wqy-microhei
libxlsxwriter-dev libinih-dev libssl-dev libsqlite3-dev
libminizip-dev libfreexl-dev
poppler-utils python3 xvfb xauth x11-utils
zbar-tools chromium chromium-driver python3-selenium
postgresql
dpkg-dev desktop-file-utils appstream
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
