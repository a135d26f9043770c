#!/usr/bin/env bash
# The spelling check of every topic of a large project, engine only: topic
# text checked per second (target: at least 1 MB/s).
# Usage: bench/spell_check.sh [BUILD_DIR] [TOPICS]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
"$build/bench/quillory-bench-spell" "$work/big.qlp"
