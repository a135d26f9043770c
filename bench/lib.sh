# Shared by the benchmark scripts: arguments, synthetic projects, timing.
# Sourced with "$@" of the script: [BUILD_DIR] [TOPICS] [RUNS]. Projects have
# the realistic shape of quillory-genproject (per-topic font and colour
# tables, dense markup); GENPROJECT_OPTS adds options of its own, such as
# GENPROJECT_OPTS=--uniform for the old easy shape. NO_DEFAULT_PROJECT=1
# leaves out the project of TOPICS topics in $work/big.qlp.
build=${1:-build}
topics=${2:-5000}
runs=${3:-7}
qb="$build/cli/quillory-build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# make_project TOPICS FILE [GENPROJECT ARGUMENTS...]
make_project() {
  local n=$1 file=$2
  shift 2
  # shellcheck disable=SC2086 # options are words
  "$build/bench/quillory-genproject" "$n" "$file" "$@" ${GENPROJECT_OPTS:-}
}

if [ -z "${NO_DEFAULT_PROJECT:-}" ]; then
  make_project "$topics" "$work/big.qlp"
  size=$(stat -c %s "$work/big.qlp")
fi

# An HTML export of PROJECT into a new, empty folder under $work/fresh.
fresh_html() {
  mkdir -p "$work/fresh"
  "$qb" "$1" --html "$(mktemp -d -p "$work/fresh")"
}

# Median wall time in milliseconds of a command, after one warm-up run.
# What earlier runs left in $work/fresh is deleted before each run, outside
# the timing, so that the system does not write it out meanwhile.
median_ms() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    rm -rf "$work/fresh"
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'
}

# Median of the ratio A/B over runs in which the commands A and B (each a
# function or command name without arguments) run in turn, after a warm-up
# of each: a machine whose speed drifts during the script then tilts no
# ratio, as medians taken one command after the other can.
paired_ratio() {
  "$1" >/dev/null 2>&1
  "$2" >/dev/null 2>&1
  local ratios=()
  for _ in $(seq "$runs"); do
    local t0 t1 t2 t3
    rm -rf "$work/fresh"
    sync
    t0=$(date +%s%N)
    "$1" >/dev/null 2>&1
    t1=$(date +%s%N)
    rm -rf "$work/fresh"
    sync
    t2=$(date +%s%N)
    "$2" >/dev/null 2>&1
    t3=$(date +%s%N)
    ratios+=("$(awk -v a=$((t1 - t0)) -v b=$((t3 - t2)) 'BEGIN {printf "%.4f", a/b}')")
  done
  printf '%s\n' "${ratios[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'
}

# Prints "ratio: A/B" with a label.
ratio() {
  awk -v a="$1" -v b="$2" -v label="$3" 'BEGIN {printf "%s: %.2f\n", label, a/b}'
}
