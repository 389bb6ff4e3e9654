#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite offscreen.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/install-deps.sh"
# A warning fails the build in CI; at a desk it only shows.
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
sh "$here/build.sh" -DTESVANE_WERROR=$werror
cd "$here/../build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure "$@"
