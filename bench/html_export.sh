#!/usr/bin/env bash
# HTML export of a large project with quillory-build --html, against
# quillory-build --save (load + save) of the same project, in one run.
# Usage: bench/html_export.sh [BUILD_DIR] [TOPICS] [RUNS]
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

# A first export into an empty folder each time.
fresh_export() {
  "$build/cli/quillory-build" "$work/big.qlp" --html "$(mktemp -d -p "$work")"
}

save_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --save "$work/saved.qlp")
html_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --html "$work/html")
fresh_ms=$(median_ms fresh_export)
pages=$(find "$work/html" -name 'help*.html' | wc -l)
html_bytes=$(du -sb "$work/html" | cut -f1)

echo "project: $topics topics, $size bytes; export: $pages pages, $html_bytes bytes"
echo "quillory-build --save:  $save_ms ms (median of $runs)"
echo "quillory-build --html:  $html_ms ms (median of $runs, into the folder of the last export)"
echo "  into an empty folder:  $fresh_ms ms (median of $runs)"
awk -v a="$html_ms" -v b="$save_ms" 'BEGIN {printf "ratio: %.2f (target <= 3)\n", a/b}'
awk -v a="$fresh_ms" -v b="$save_ms" 'BEGIN {printf "ratio, empty folder: %.2f\n", a/b}'
