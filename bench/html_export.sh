#!/usr/bin/env bash
# HTML export of a large project with quillory-build --html, against
# quillory-build --save (load + save) of the same project, in one run.
# Usage: bench/html_export.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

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
ratio "$html_ms" "$save_ms" "ratio (target <= 3)"
ratio "$fresh_ms" "$save_ms" "ratio, empty folder"
