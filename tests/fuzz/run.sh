#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the core library instrumented for coverage)
# in build-fuzz, then runs each one for a bounded time.
#   tests/fuzz/run.sh [seconds per target, default 30]
# New inputs the fuzzers find stay in build-fuzz; a crash input is written to
# build-fuzz/tests/fuzz/crashes/ and fails the run: fix the fault, then keep
# the input in tests/fuzz/regressions/<target>/ so every build replays it.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
build=build-fuzz

# Under CI (CI=true, as .ci/run sets) warnings are errors here too, as in the
# CI presets: clang warns about things gcc does not.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:+ON}" -DKELVARO_FUZZERS=ON >/dev/null
cmake --build "$build" -j 2 --target fuzz_settings fuzz_referral

status=0
for target in fuzz_settings fuzz_referral; do
  found="$build/tests/fuzz/found/$target"
  crashes="$build/tests/fuzz/crashes"
  mkdir -p "$found" "$crashes"
  inputs=("tests/fuzz/corpus/$target")
  [ -d "tests/fuzz/regressions/$target" ] && inputs+=("tests/fuzz/regressions/$target")
  # The fuzzer's running commentary goes to a log; only its outcome is shown.
  log="$build/tests/fuzz/$target.log"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$found" "${inputs[@]}" >"$log" 2>&1; then
    echo "$target: $(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs in ${seconds}s, no fault"
  else
    tail -n 60 "$log" >&2
    echo "$target failed; inputs that broke it: $(ls "$crashes" | grep "^$target-" || true)" >&2
    status=1
  fi
done
exit $status
