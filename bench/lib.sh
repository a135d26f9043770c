# Shared by the benchmark scripts: arguments, a synthetic project, timing.
# Sourced with "$@" of the script: [BUILD_DIR] [TOPICS] [RUNS].
build=${1:-build}
topics=${2:-5000}
runs=${3:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/quillory-genproject" "$topics" "$work/big.qlp"
size=$(stat -c %s "$work/big.qlp")

# Median wall time in milliseconds of a command, after one warm-up run.
median_ms() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# Prints "ratio: A/B" with a label.
ratio() {
  awk -v a="$1" -v b="$2" -v label="$3" 'BEGIN {printf "%s: %.2f\n", label, a/b}'
}
