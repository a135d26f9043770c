#!/usr/bin/env bash
# Replace all in all topics of a large project (one word common to every
# topic) against quillory-build --normalize of the same project, which reads
# and writes every topic through the editor's RTF, in one run.
# Usage: bench/replace_all.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

norm_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --normalize "$work/norm.qlp")
repl_ms=$(median_ms "$build/bench/quillory-bench-replace" "$work/big.qlp" help assistance "$work/repl.qlp")
count=$("$build/bench/quillory-bench-replace" "$work/big.qlp" help assistance "$work/repl.qlp")

echo "project: $topics topics, $size bytes; $count"
echo "quillory-build --normalize: $norm_ms ms (median of $runs)"
echo "replace all in all topics:  $repl_ms ms (median of $runs)"
ratio "$repl_ms" "$norm_ms" "ratio (target <= 1.5)"
