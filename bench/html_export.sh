#!/usr/bin/env bash
# HTML export of a large project with quillory-build --html, against
# quillory-build --save (load + save) of the same project, in one run. The
# copy of a finished export into an empty folder shows what writing that
# many files costs the file system alone.
# Usage: bench/html_export.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

copy_export() {
  mkdir -p "$work/fresh"
  cp -r "$work/html" "$(mktemp -d -p "$work/fresh")/html"
}

save_ms=$(median_ms "$qb" "$work/big.qlp" --save "$work/saved.qlp")
html_ms=$(median_ms "$qb" "$work/big.qlp" --html "$work/html")
fresh_ms=$(median_ms fresh_html "$work/big.qlp")
copy_ms=$(median_ms copy_export)
paired=$(paired_ratio fresh_html "$work/big.qlp" -- "$qb" "$work/big.qlp" --save "$work/saved.qlp")
pages=$(find "$work/html" -name 'help*.html' | wc -l)
html_bytes=$(du -sb "$work/html" | cut -f1)

echo "project: $topics topics, $size bytes; export: $pages pages, $html_bytes bytes"
echo "quillory-build --save:  $save_ms ms (median of $runs)"
echo "quillory-build --html:  $html_ms ms (median of $runs, into the folder of the last export)"
echo "  into an empty folder:  $fresh_ms ms (median of $runs)"
echo "cp -r of the export:    $copy_ms ms (median of $runs, into an empty folder)"
ratio "$html_ms" "$save_ms" "ratio"
ratio "$fresh_ms" "$save_ms" "ratio, empty folder (target <= 3)"
ratio "$copy_ms" "$save_ms" "ratio of the copy alone"
echo "ratio, empty folder, the two in turn (target <= 3): $paired (median of $runs pairs)"
