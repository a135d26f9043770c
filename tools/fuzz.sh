#!/usr/bin/env bash
# Builds the program, quillory-build and the libFuzzer targets with clang
# (warnings as errors, AddressSanitizer and UndefinedBehaviorSanitizer), then
# runs each fuzz target for SECONDS (default 60) on its seeds: its own folder
# in tests/fuzz/corpus, tests/data and the sample project. Any finding (a
# crash, a sanitizer report, a broken invariant, a hang or a memory blow-up)
# fails the run; the input that caused it is left in build/fuzz/findings.
# New inputs go to build/fuzz/corpus, never into the source tree.
#
#   bash tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz
targets=(fuzz_qlp fuzz_rtf fuzz_build)

# -O1 with line tables only, as fuzzing builds usually are: quicker to
# build, and a finding's stack still names files and lines.
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DQUILLORY_FUZZ=ON -DQUILLORY_BENCH=OFF -DQUILLORY_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" quillory quillory-build

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: ${seconds} s"
  QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/$target" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
    "$corpus" "tests/fuzz/corpus/$target" tests/data examples 2>"$build/$target.log" || {
      tail -n 60 "$build/$target.log"
      echo "fuzz: $target found a problem; the input is in $build/findings" >&2
      exit 1
    }
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$build/$target.log" || true
done
