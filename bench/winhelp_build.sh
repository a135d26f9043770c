#!/usr/bin/env bash
# The WinHelp build (topic file and help project file, no compiler) of a
# large project with quillory-build --winhelp, against load + save of the
# same project with quillory-build --save, in one run.
# Usage: bench/winhelp_build.sh [BUILD_DIR] [TOPICS] [RUNS]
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
  "$@" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

save_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --save "$work/saved.qlp")
build_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --winhelp "$work/out")
test -s "$work/out/big.rtf" && test -s "$work/out/big.hpj" || { echo "no build output" >&2; exit 1; }
rtf=$(stat -c %s "$work/out/big.rtf")

echo "project: $topics topics, $size bytes; topic file: $rtf bytes"
echo "quillory-build --save:     $save_ms ms (median of $runs)"
echo "quillory-build --winhelp:  $build_ms ms (median of $runs)"
awk -v a="$build_ms" -v b="$save_ms" 'BEGIN {printf "ratio: %.2f (target <= 3)\n", a/b}'
