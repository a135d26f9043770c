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

# The commands A and B (each a function or command name, its arguments
# after it: A ARGS... -- B ARGS...) run in turn, after a warm-up of each:
# one line "nanoseconds-of-A nanoseconds-of-B" a run. What earlier runs left
# in $work/fresh is deleted and the disks synced before each, outside the
# timing. Pairing keeps a machine whose speed drifts during the script from
# tilting a comparison, as medians taken one command after the other can.
paired_runs() {
  local a=() b=()
  while [ "$1" != -- ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  "${a[@]}" >/dev/null 2>&1
  "${b[@]}" >/dev/null 2>&1
  for _ in $(seq "$runs"); do
    local t0 t1 t2 t3
    rm -rf "$work/fresh"
    sync
    t0=$(date +%s%N)
    "${a[@]}" >/dev/null 2>&1
    t1=$(date +%s%N)
    rm -rf "$work/fresh"
    sync
    t2=$(date +%s%N)
    "${b[@]}" >/dev/null 2>&1
    t3=$(date +%s%N)
    echo "$((t1 - t0)) $((t3 - t2))"
  done
}

# Median of A/B over paired runs (arguments as for paired_runs).
paired_ratio() {
  paired_runs "$@" | awk '{print $1 / $2}' | sort -g |
    awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'
}

# Median of A less B in milliseconds over paired runs (arguments as for
# paired_runs): what A adds to B, without the drift of the machine.
paired_diff_ms() {
  paired_runs "$@" | awk '{print ($1 - $2) / 1e6}' | sort -g |
    awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'
}

# Prints "ratio: A/B" with a label.
ratio() {
  awk -v a="$1" -v b="$2" -v label="$3" 'BEGIN {printf "%s: %.2f\n", label, a/b}'
}
