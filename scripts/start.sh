#!/bin/sh
# Installs what is missing, builds, and starts the program on the embedded
# database db.sqlite in the current folder (created on first start).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/install-deps.sh"
sh "$here/build.sh"
exec "$here/../build/tesvane" --database db.sqlite "$@"
