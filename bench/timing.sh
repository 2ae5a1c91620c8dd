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

# race ROUNDS NAME_A NAME_B: runs the shell functions NAME_A and NAME_B in turn, ROUNDS times
# each after one untimed warm-up run of each, so both meet the same caches and the same load.
# Prints the two medians in microseconds.
race() {
  local rounds=$1 a=$2 b=$3 i
  local -a times_a=() times_b=()
  "$a" >/dev/null 2>&1 || true
  "$b" >/dev/null 2>&1 || true
  for (( i = 0; i < rounds; i++ )); do
    times_a+=("$(time_us "$a")")
    times_b+=("$(time_us "$b")")
  done
  echo "$(median "${times_a[@]}") $(median "${times_b[@]}")"
}
