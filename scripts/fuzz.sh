#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a given time, starting from its committed seeds in tests/fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [seconds-per-target]        default 60, what CI runs
#
# The seeds are copied into a scratch corpus (<build>/fuzz-run/<target>/corpus), so the
# committed corpus is never changed; every run starts from the seeds again. Targets run side
# by side, as many at once as there are cores (two at a time on a two-core machine). Each
# target's log is kept in <build>/fuzz-run/<target>/log and printed when the target fails.
# A finding (a crash, a sanitizer report, a broken invariant, a leak, an input that runs
# longer than 30 seconds or uses too much memory) is saved in
# <build>/fuzz-run/<target>/findings/ and makes the script exit non-zero. Each target is
# stopped after its time plus a grace period whatever happens, so the script always ends on
# its own.
#
# Longer runs by hand:
#   scripts/fuzz.sh 3600                                        an hour per target
#   TESSARINE_FUZZ_FLAGS="-fork=4" scripts/fuzz.sh 3600         four processes per target
#   TESSARINE_FUZZ_FLAGS="-jobs=8 -workers=4" scripts/fuzz.sh 600   eight 10-minute runs
#   TESSARINE_FUZZ_TARGETS="view_fuzz" scripts/fuzz.sh 3600     one target only
#   TESSARINE_FUZZ_PARALLEL=1 scripts/fuzz.sh 600               one target at a time
# TESSARINE_FUZZ_FLAGS is added to every target's libFuzzer options; with -fork or -workers
# lower TESSARINE_FUZZ_PARALLEL so the processes fit the cores. -fork keeps a target to its
# time; -jobs runs that many whole runs, -workers at a time, so it takes a multiple of it.
# TESSARINE_FUZZ_BUILD names the build folder (default <repo>/build-fuzz). To replay a
# finding:
#   <build>/tests/fuzz/<target> <build>/fuzz-run/<target>/findings/crash-...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSARINE_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi
# Every target the build makes: one for each tests/fuzz/*_fuzz.cpp.
all_targets=()
for source in "$root"/tests/fuzz/*_fuzz.cpp; do
  all_targets+=("$(basename "$source" .cpp)")
done
if [ -n "${TESSARINE_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$TESSARINE_FUZZ_TARGETS"
else
  targets=("${all_targets[@]}")
fi
read -r -a extra_flags <<<"${TESSARINE_FUZZ_FLAGS:-}"
parallel="${TESSARINE_FUZZ_PARALLEL:-$(nproc)}"
grace=120

# With -jobs=N libFuzzer runs N whole runs, -workers at a time (by default as many as half
# the cores): a target then takes that many rounds of its time.
rounds=1
jobs=0
workers=0
for flag in "${extra_flags[@]}"; do
  case "$flag" in
    -jobs=*) jobs="${flag#-jobs=}" ;;
    -workers=*) workers="${flag#-workers=}" ;;
  esac
done
if [ "$jobs" -gt 1 ]; then
  if [ "$workers" -le 0 ]; then
    workers=$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))
    workers=$((workers < jobs ? workers : jobs))
  fi
  rounds=$(((jobs + workers - 1) / workers))
fi

# The largest input each target is given.
max_len() {
  case "$1" in
    import_check_fuzz | palette_fuzz) echo 1024 ;;
    *) echo 4096 ;;
  esac
}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSARINE_FUZZ=ON -DTESSARINE_SANITIZE=ON -DTESSARINE_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

# Only the targets being run start afresh, so runs of other targets can go on beside this one.
run="$build/fuzz-run"
for target in "${targets[@]}"; do
  rm -rf "${run:?}/$target"
done
mkdir -p "$run"
# The targets keep their own files (inputs, exports) on a memory file system when there is one.
shm_root=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  shm_root=/dev/shm
fi
scratch="$(mktemp -d "$shm_root/tessarine-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

# One target: its scratch corpus from the seeds, then libFuzzer for the given time. The exit
# status is the target's; 124 when it had to be stopped.
fuzz_one() {
  local target="$1" dir="$run/$1"
  mkdir -p "$dir/corpus" "$dir/findings" "$scratch/$target"
  cp "$root/tests/fuzz/corpus/$target/"* "$dir/corpus/"
  cd "$dir"
  TMPDIR="$scratch/$target" timeout -k 10 "$((rounds * seconds + grace))" \
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
    -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" \
    "${extra_flags[@]}" "$dir/corpus" >"$dir/log" 2>&1
}

# Executions and speed as a log gives them: the final stats, or the last status line.
log_stats() {
  local log="$1" runs speed
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  if [ -z "$runs" ]; then
    # -fork prints no final stats; its status lines give the total and the time so far.
    local line seconds_so_far
    line="$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)"
    runs="$(echo "$line" | sed -n 's/^#\([0-9][0-9]*\).*/\1/p')"
    seconds_so_far="$(echo "$line" | sed -n 's/.* time: \([0-9][0-9]*\)s.*/\1/p')"
    if [ -n "$runs" ] && [ -n "$seconds_so_far" ] && [ "$seconds_so_far" -gt 0 ]; then
      speed=$((runs / seconds_so_far))
    fi
  fi
  echo "${runs:-0} ${speed:-0}"
}

# A target's executions and speed, summed over its jobs when -jobs gave each a log.
summary() {
  local dir="$1" runs=0 speed=0 log r s
  local logs=("$dir"/fuzz-*.log)
  if [ ! -f "${logs[0]}" ]; then
    logs=("$dir/log")
  fi
  for log in "${logs[@]}"; do
    if [ -f "$log" ]; then
      read -r r s < <(log_stats "$log")
      runs=$((runs + r))
      speed=$((speed + s))
    fi
  done
  echo "$runs executions, $speed exec/s"
}

declare -A status=()
declare -A pid_target=()
running=0
wait_for_one() {
  local pid code=0
  wait -n -p pid || code=$?
  status["${pid_target[$pid]}"]=$code
  running=$((running - 1))
}

for target in "${targets[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait_for_one
  fi
  fuzz_one "$target" &
  pid_target[$!]="$target"
  running=$((running + 1))
  echo "fuzz: $target started for ${seconds}s"
done
while [ "$running" -gt 0 ]; do
  wait_for_one
done

failed=0
for target in "${targets[@]}"; do
  dir="$run/$target"
  code="${status[$target]}"
  findings="$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o \
    -name 'timeout-*' -o -name 'oom-*' \) | sort)"
  if [ "$code" -eq 0 ] && [ -z "$findings" ]; then
    echo "fuzz: $target passed: $(summary "$dir")"
    continue
  fi
  failed=$((failed + 1))
  # With -jobs each job keeps a log of its own beside the target's.
  for log in "$dir/log" "$dir"/fuzz-*.log; do
    if [ -f "$log" ]; then
      echo "=================== $target: $log ==================="
      cat "$log"
    fi
  done
  echo "=================== $target: end of logs ==================="
  if [ "$code" -eq 124 ] || [ "$code" -eq 137 ]; then
    echo "fuzz: $target FAILED: still running ${grace}s after its time and stopped"
  else
    echo "fuzz: $target FAILED with status $code: $(summary "$dir")"
  fi
  for finding in $findings; do
    echo "fuzz: finding kept at $finding"
  done
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
