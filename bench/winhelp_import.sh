#!/usr/bin/env bash
# Reading a WinHelp build back: quillory-build --import of the topic file and
# help project file of a large project, against that build itself
# (quillory-build --winhelp), in one run. Time should grow linearly: compare
# the per-topic figures of two sizes (e.g. 2500 and 5000 topics).
# Usage: bench/winhelp_import.sh [BUILD_DIR] [TOPICS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build_ms=$(median_ms "$build/cli/quillory-build" "$work/big.qlp" --winhelp "$work/out")
test -s "$work/out/big.rtf" && test -s "$work/out/big.hpj" || { echo "no build output" >&2; exit 1; }
import_ms=$(median_ms "$build/cli/quillory-build" --import "$work/out/big.hpj" --save "$work/back.qlp")
got=$(grep -ac '^C=' "$work/back.qlp")
test "$got" -eq "$topics" || { echo "imported $got of $topics topics" >&2; exit 1; }
rtf=$(stat -c %s "$work/out/big.rtf")

echo "project: $topics topics, $size bytes; topic file: $rtf bytes"
echo "quillory-build --winhelp:  $build_ms ms (median of $runs)"
echo "quillory-build --import:   $import_ms ms (median of $runs)"
awk -v t="$import_ms" -v n="$topics" 'BEGIN {printf "import per topic: %.3f ms\n", t/n}'
ratio "$import_ms" "$build_ms" "ratio (target <= 3)"
