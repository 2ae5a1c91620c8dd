# Helpers for the side-by-side timings of scripts/bench.sh; sourced, not run.

# time_us CMD...: runs CMD with its output thrown away and prints its wall time in
# microseconds. EPOCHREALTIME is read without starting a process, so nothing else is counted.
time_us() {
  local start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1
  local end=${EPOCHREALTIME/[.,]/}
  echo $(( end - start ))
}

# median N...: the median of whole numbers.
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# race ROUNDS NAME...: runs the shell functions in turn, ROUNDS times each after one untimed
# warm-up run of each, so all meet the same caches and the same load. Prints their medians in
# microseconds, in the order given.
race() {
  local rounds=$1 i f
  shift
  local -a names=("$@") medians=()
  local -A times=()
  for f in "${names[@]}"; do "$f" >/dev/null 2>&1 || true; done
  for (( i = 0; i < rounds; i++ )); do
    for f in "${names[@]}"; do times[$f]+=" $(time_us "$f")"; done
  done
  for f in "${names[@]}"; do
    # shellcheck disable=SC2086 # the times are whole numbers separated by spaces
    medians+=("$(median ${times[$f]})")
  done
  echo "${medians[*]}"
}
