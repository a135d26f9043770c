#!/usr/bin/env bash
# The WinHelp build (topic file and help project file, no compiler) of a
# large project with quillory-build --winhelp, against load + save of the
# same project with quillory-build --save, in one run.
# Usage: bench/winhelp_build.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

save_ms=$(median_ms "$qb" "$work/big.qlp" --save "$work/saved.qlp")
build_ms=$(median_ms "$qb" "$work/big.qlp" --winhelp "$work/out")
test -s "$work/out/big.rtf" && test -s "$work/out/big.hpj" || { echo "no build output" >&2; exit 1; }
rtf=$(stat -c %s "$work/out/big.rtf")

echo "project: $topics topics, $size bytes; topic file: $rtf bytes"
echo "quillory-build --save:     $save_ms ms (median of $runs)"
echo "quillory-build --winhelp:  $build_ms ms (median of $runs)"
ratio "$build_ms" "$save_ms" "ratio (target <= 3)"
