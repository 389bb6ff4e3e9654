#!/bin/sh
# Times tesvane-calc's batch mode on 100,000 mixed log and sawn cases.
# Usage: sh bench/calc-100k.sh [build-dir]   (default: build)
# The target is well under a second on one core.
set -eu
build="${1:-build}"
calc="$build/tesvane-calc"
[ -x "$calc" ] || { echo "no $calc: build the tesvane-calc target first" >&2; exit 2; }
input="$(mktemp)"
output="$(mktemp)"
trap 'rm -f "$input" "$output"' EXIT

awk 'BEGIN {
    srand(4814);
    for (i = 0; i < 100000; i++) {
        len = sprintf("%.1f", 1 + rand() * 11);
        if (i % 2 == 0)
            printf "log %s %d %d %.2f\n", len, 4 + int(rand() * 40), 1 + int(rand() * 20), 500 + rand() * 1500;
        else
            printf "sawn %s %d %d %d %.2f\n", len, 5 + int(rand() * 30), 2 + int(rand() * 10), 1 + int(rand() * 50), 800 + rand() * 2000;
    }
}' > "$input"

timing="$(mktemp)"
trap 'rm -f "$input" "$output" "$timing"' EXIT
status=0
if [ -x /usr/bin/time ]; then
    # CPU time as well as wall time: on a busy machine the wall time mostly waits.
    /usr/bin/time -f "wall %e s, user %U s, system %S s" -o "$timing" "$calc" < "$input" > "$output" || status=$?
else
    start=$(date +%s%N)
    "$calc" < "$input" > "$output" || status=$?
    end=$(date +%s%N)
    echo "wall $(( (end - start) / 1000000 )) ms" > "$timing"
fi

lines=$(wc -l < "$output")
errors=$(grep -c '^error' "$output" || true)
echo "cases: 100000  output lines: $lines  errors: $errors  exit: $status"
cat "$timing"
