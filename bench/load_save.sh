#!/usr/bin/env bash
# Load + save of a large project with quillory-build --save, against cp of
# the same file, in one run. Usage: bench/load_save.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
build=${1:-build}
topics=${2:-5000}
runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/quillory-genproject" "$topics" "$work/big.qlp"
size=$(stat -c %s "$work/big.qlp")

# Median wall time in milliseconds of a command, after one warm-up run.
median_ms() {
  "$@" >/dev/null
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

cp_ms=$(median_ms cp "$work/big.qlp" "$work/copy.qlp")
qb_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --save "$work/saved.qlp")
cmp -s "$work/big.qlp" "$work/saved.qlp" || { echo "saved file differs from the input" >&2; exit 1; }

echo "project: $topics topics, $size bytes"
echo "cp:                     $cp_ms ms (median of $runs)"
echo "quillory-build --save:  $qb_ms ms (median of $runs)"
awk -v a="$qb_ms" -v b="$cp_ms" 'BEGIN {printf "ratio: %.2f (target <= 4)\n", a/b}'
