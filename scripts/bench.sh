#!/bin/sh
# Installs what is missing, builds tesvane-bench and runs it; arguments go to
# it (--quick for a small database in seconds, --orders N for another size).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/install-deps.sh"
cd "$here/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target tesvane-bench
exec build/tesvane-bench "$@"
