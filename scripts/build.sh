#!/bin/sh
# Configures and builds into build/ (program: build/tesvane). Arguments are
# passed to the configuration: sh scripts/build.sh -DTESVANE_WERROR=ON
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
