#!/usr/bin/env bash
# Builds the unit tests and the headless runners with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) in build-asan, runs every unit test, one match of the
# headless runner to its end, and 200 000 ticks of eight computer players in the soak
# driver, which starts the next match whenever one ends and checks the world every tick.
# Any report or leak fails the run.
#   tools/ci/sanitize.sh [TICKS]
set -euo pipefail
cd "$(dirname "$0")/../.."
ticks=${1:-200000}
jobs=${ZERK_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -le 8 ] || jobs=8
out=${ZERK_ASAN_DIR:-build-asan}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=report_objects=1

start=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERK_SANITIZE=ON > /dev/null
targets=(zerk_tests game_data zerk-soak)
[ -d tools/sim ] && targets+=(zerk-sim)
cmake --build "$out" -j "$jobs" --target "${targets[@]}"
built=$(date +%s)

# One process runs every test; the tests that need their own process start it themselves.
(cd "$out" && ./zerk_tests --gtest_brief=1)
tested=$(date +%s)

if [ -x "$out/game/zerk-sim" ]; then
  "$out/game/zerk-sim" --seed 8 --ticks 20000 --players 8 > "$out/sanitized-sim.txt"
  grep "^ticks=" "$out/sanitized-sim.txt"
fi
"$out/game/zerk-soak" --seed 8 --ticks "$ticks" | tee "$out/sanitized-soak.txt"
played=$(date +%s)

echo "sanitize: build $((built - start)) s, tests $((tested - built)) s, match $((played - tested)) s"
