#!/usr/bin/env bash
# The project check of a large project with every kind of markup (links,
# anchors, images, buttons with macro jumps), with quillory-build --check,
# against load + save of the same project with --save, in one run; and the
# check of half the topics, to see the time grow linearly.
# Usage: bench/check.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

half=$((topics / 2))
"$build/bench/quillory-genproject" "$topics" "$work/all.qlp" 10
"$build/bench/quillory-genproject" "$half" "$work/half.qlp" 10
for i in $(seq 0 49); do printf 'BM' > "$work/picture$i.bmp"; done
all_size=$(stat -c %s "$work/all.qlp")

# A clean project exits 0: every link, anchor and image resolves.
"$build/cli/quillory-build" "$work/all.qlp" --check > "$work/check.txt" ||
  { echo "the check found errors:" >&2; grep ': error: ' "$work/check.txt" | head >&2; exit 1; }

save_ms=$(median_ms "$build/cli/quillory-build" "$work/all.qlp" --save "$work/saved.qlp")
check_ms=$(median_ms "$build/cli/quillory-build" "$work/all.qlp" --check)
half_ms=$(median_ms "$build/cli/quillory-build" "$work/half.qlp" --check)

echo "project: $topics topics, $all_size bytes; $(tail -1 "$work/check.txt")"
echo "quillory-build --save:            $save_ms ms (median of $runs)"
echo "quillory-build --check:           $check_ms ms (median of $runs)"
echo "quillory-build --check, $half topics: $half_ms ms (median of $runs)"
ratio "$check_ms" "$save_ms" "ratio to --save (target <= 2)"
ratio "$check_ms" "$half_ms" "twice the topics (linear: about 2)"
