#!/usr/bin/env bash
# The Windows runner passes a test program only when it printed GoogleTest's
# summary with no failed test: under emulation a crashed program's exit code
# cannot be trusted. A program that fails must say why.
#   runner_tests.sh WINE_RUN PROBE.exe EARLY_EXIT.exe
set -u
wine_run="$1"
probe="$2"
early_exit="$3"
passed=0
failed=0

# expect NAME pass|fail [ARGS...]: the verdict of "wine-run --gtest" on the probe.
expect() {
  local name="$1" want="$2"
  shift 2
  local out got=pass
  out="$("$wine_run" --gtest "$probe" "$@" 2>&1)" || got=fail
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: wanted %s, got %s; output:\n%s\n' "$name" "$want" "$got" "$out"
  fi
}

# exit_code_says NAME pass|fail [ARGS...]: what the exit code alone says, to
# show that the cases below fool it.
exit_code_says() {
  local name="$1" want="$2"
  shift 2
  local got=pass
  "$wine_run" "$probe" "$@" >/dev/null 2>&1 || got=fail
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: the exit code alone says $got, expected $want"
  fi
}

expect "a passing test" pass --gtest_filter=Probe.Passes
expect "a failing test" fail --gtest_filter=Probe.Fails
expect "an access violation caught as a failure" fail --gtest_filter=Probe.Crashes
expect "an access violation that ends the program" fail --gtest_filter=Probe.Crashes \
  --gtest_catch_exceptions=0
exit_code_says "gone midway" pass --gtest_filter=Probe.EndsMidway
expect "gone midway with exit code 0" fail --gtest_filter=Probe.EndsMidway
exit_code_says "failed, then exit code 0" pass --gtest_filter=Probe.Fails --exit-zero-at-end
expect "failed, then exit code 0" fail --gtest_filter=Probe.Fails --exit-zero-at-end

# explains NAME PATTERN PROGRAM [ARGS...]: the failed run's output has a line
# matching PATTERN (an extended regular expression).
explains() {
  local name="$1" pattern="$2"
  shift 2
  local out
  if out="$("$wine_run" --gtest "$@" 2>&1)"; then
    failed=$((failed + 1))
    printf 'FAIL %s: passed; output:\n%s\n' "$name" "$out"
  elif grep -Eq -- "$pattern" <<<"$out"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: no line matches /%s/; output:\n%s\n' "$name" "$pattern" "$out"
  fi
}

# A program that never reaches its main: the exit status and its meaning,
# that GoogleTest's report never began, and what Wine's loader said.
explains "early end: exit status" \
  '^wine-run: runner_early_exit\.exe exited with status [0-9]+, .*DLL_NOT_FOUND' "$early_exit"
explains "early end: no report" "GoogleTest's report never started" "$early_exit"
explains "early end: when" '^wine-run: it started at [0-9:.]+ and ran [0-9]+ ms$' "$early_exit"
explains "early end: Wine's errors" '^wine-run: +[0-9a-f]+:err:module:.*runner_absent\.dll' \
  "$early_exit"
explains "a crash: the last test begun" '^wine-run: +\[ RUN +\] Probe\.Crashes' \
  "$probe" --gtest_filter=Probe.Crashes --gtest_catch_exceptions=0
explains "gone midway: why" "exited 0 without GoogleTest's summary" \
  "$probe" --gtest_filter=Probe.EndsMidway

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
