#!/bin/sh
# Installs what is missing, builds the two programs into build/ and makes the
# Debian package build/tesvane_<version>_<architecture>.deb from them.
# Install it with: apt-get install ./build/tesvane_*.deb
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/install-deps.sh"
cd "$here/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tesvane tesvane-calc
cd build
cpack
