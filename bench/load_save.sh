#!/usr/bin/env bash
# Load + save of a large project with quillory-build --save, against cp of
# the same file, in one run. Usage: bench/load_save.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cp_ms=$(median_ms cp "$work/big.qlp" "$work/copy.qlp")
qb_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --save "$work/saved.qlp")
cmp -s "$work/big.qlp" "$work/saved.qlp" || { echo "saved file differs from the input" >&2; exit 1; }

echo "project: $topics topics, $size bytes"
echo "cp:                     $cp_ms ms (median of $runs)"
echo "quillory-build --save:  $qb_ms ms (median of $runs)"
ratio "$qb_ms" "$cp_ms" "ratio (target <= 4)"
