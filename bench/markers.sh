#!/usr/bin/env bash
# One topic of 5,000 and one of 50,000 markers (topic links after hotspot
# text, bare general links, anchors and pop-up links, four to a paragraph)
# beside ten small topics: the HTML export (into an empty folder) and the
# WinHelp build, each against the same project without that topic, in one
# run. Targets for the export: the 50,000-marker topic under 1 s, and its
# time per marker within 1.5x of the 5,000-marker one; the build's figures
# are for information (its 5,000 markers take about as long as the timer's
# noise).
# Usage: bench/markers.sh [BUILD_DIR] [RUNS]
set -euo pipefail
NO_DEFAULT_PROJECT=1 source "$(dirname "$0")/lib.sh" "${1:-build}" 0 "${2:-5}"

counts=(5000 50000)
make_project 10 "$work/m0.qlp" 1
for m in "${counts[@]}"; do
  make_project 10 "$work/m$m.qlp" 1 --marker-topic "$m"
done

for a in html winhelp; do
  run() {
    if [ "$a" = html ]; then fresh_html "$1"; else "$qb" "$1" --winhelp "$work/wh"; fi
  }
  base=$(median_ms run "$work/m0.qlp")
  echo "--$a of the ten small topics alone: $base ms (median of $runs)"
  per=()
  for m in "${counts[@]}"; do
    ms=$(median_ms run "$work/m$m.qlp")
    # The topic's share: the project with it and the one without, in turn.
    net=$(paired_diff_ms run "$work/m$m.qlp" -- run "$work/m0.qlp")
    per+=("$(awk -v t="$net" -v m="$m" 'BEGIN {printf "%.3f", t*1000/m}')")
    printf '  with a topic of %6d markers (%7d bytes): %8.1f ms, %s ms its own, %s us per marker\n' \
      "$m" "$(stat -c %s "$work/m$m.qlp")" "$ms" "$net" "${per[-1]}"
  done
  if [ "$a" = html ]; then
    awk -v a="${per[0]}" -v b="${per[1]}" \
      'BEGIN {printf "  time per marker, 50,000 / 5,000: %.2f (target <= 1.5)\n", b/a}'
  fi
done
