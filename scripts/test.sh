#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite offscreen.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/install-deps.sh"
sh "$here/build.sh"
cd "$here/../build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure "$@"
