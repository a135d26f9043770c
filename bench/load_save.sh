#!/usr/bin/env bash
# Load + save of a large project with quillory-build --save, against cp of
# the same file, in one run; then --normalize (every topic through the
# editor's RTF reader and writer) against --save, stated without a target.
# Usage: bench/load_save.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cp_ms=$(median_ms cp "$work/big.qlp" "$work/copy.qlp")
qb_ms=$(median_ms "$qb" "$work/big.qlp" --save "$work/saved.qlp")
cmp -s "$work/big.qlp" "$work/saved.qlp" || { echo "saved file differs from the input" >&2; exit 1; }
fast_runs=$runs
runs=$(( runs < 3 ? runs : 3 ))
normalize_ms=$(median_ms "$qb" "$work/big.qlp" --normalize "$work/normalized.qlp")
cmp -s "$work/big.qlp" "$work/normalized.qlp" || echo "note: normalizing changed the project"

echo "project: $topics topics, $size bytes"
echo "cp:                          $cp_ms ms (median of $fast_runs)"
echo "quillory-build --save:       $qb_ms ms (median of $fast_runs)"
echo "quillory-build --normalize:  $normalize_ms ms (median of $runs)"
ratio "$qb_ms" "$cp_ms" "ratio of --save to cp (target <= 4)"
ratio "$normalize_ms" "$qb_ms" "ratio of --normalize to --save"
