#!/usr/bin/env bash
# Whether every action takes linear time on real projects: --save,
# --winhelp, --html (into an empty folder), --normalize and --import (of the
# project's WinHelp build, written beforehand) on projects of
# 2,000 and of 8,000 topics of the realistic shape, in one run, as time per
# MB of project file. Target: the 8,000-topic figure within 1.2x of the
# 2,000-topic one for every action.
# Usage: bench/scaling.sh [BUILD_DIR] [RUNS]; ACTIONS="import save" runs only those.
set -euo pipefail
NO_DEFAULT_PROJECT=1 source "$(dirname "$0")/lib.sh" "${1:-build}" 0 "${2:-3}"

sizes=(2000 8000)
for n in "${sizes[@]}"; do
  make_project "$n" "$work/p$n.qlp"
done

action() { # ACTION TOPICS
  local p="$work/p$2.qlp"
  case $1 in
    save) median_ms "$qb" "$p" --save "$work/out.qlp" ;;
    winhelp) median_ms "$qb" "$p" --winhelp "$work/wh$2" ;;
    html) median_ms fresh_html "$p" ;;
    normalize) median_ms "$qb" "$p" --normalize "$work/out.qlp" ;;
    import)
      [ -s "$work/imp$2/p$2.hpj" ] || "$qb" "$p" --winhelp "$work/imp$2" >/dev/null 2>&1
      median_ms "$qb" --import "$work/imp$2/p$2.hpj" --save "$work/out.qlp" ;;
  esac
}

printf '%-10s' "action"
for n in "${sizes[@]}"; do
  printf ' %9s topics (%5.1f MB)' "$n" "$(awk -v b="$(stat -c %s "$work/p$n.qlp")" 'BEGIN {print b/1e6}')"
done
printf '   %s\n' "8,000 / 2,000 per MB (target <= 1.2)"
for a in ${ACTIONS:-save winhelp html normalize import}; do
  printf '%-10s' "$a"
  per=()
  for n in "${sizes[@]}"; do
    ms=$(action "$a" "$n")
    mb=$(awk -v b="$(stat -c %s "$work/p$n.qlp")" 'BEGIN {print b/1e6}')
    per+=("$(awk -v t="$ms" -v m="$mb" 'BEGIN {printf "%.2f", t/m}')")
    printf ' %9.1f ms = %6s ms/MB' "$ms" "${per[-1]}"
  done
  awk -v a="${per[0]}" -v b="${per[1]}" 'BEGIN {printf "   %.2f\n", b/a}'
done
