#!/usr/bin/env bash
# Builds every libFuzzer target (build preset fuzz: the fuzzers of the asan build) and runs
# each for a short while (FUZZ_SECONDS, default 8). A crash or a leak fails the run. Each
# fuzzer's whole output, crash report included, goes to build/asan/fuzz-logs/NAME.log; the
# terminal gets one line per fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-8}
build=build/asan
cmake --preset asan >/dev/null
cmake --build --preset fuzz
logs=$build/fuzz-logs
mkdir -p "$logs"
passed=0 failed=0
while read -r fuzzer max_len; do
    [ -n "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-crashes/$name/"
    mkdir -p "$corpus" "$artifacts"
    seeds=()
    # Committed seed inputs live beside the fuzzer's source, in seeds/<fuzzer name>/.
    for dir in fuzz/*/seeds/"$name"; do [ -d "$dir" ] && seeds+=("$dir"); done
    log="$logs/$name.log"
    if "$fuzzer" -max_total_time="$seconds" -max_len="${max_len:-4096}" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        printf '%-24s ok      %s runs in %ss\n' "$name" "${runs:-?}" "$seconds"
        passed=$((passed + 1))
    else
        crash=$(ls -t "$artifacts" 2>/dev/null | head -n 1)
        printf '%-24s FAILED  report: %s\n' "$name" "$log"
        [ -n "$crash" ] && printf '%-24s         input:  %s%s\n' "" "$artifacts" "$crash"
        grep -m 1 -E 'ERROR: |runtime error|Sanitizer' "$log" | cut -c 1-150 | sed 's/^/    /' || true
        failed=$((failed + 1))
    fi
done <"$build/fuzzers.txt"
echo "fuzzers: $passed passed, $failed failed"
[ -n "${PHASE_COUNTS:-}" ] && echo "passed $passed failed $failed skipped 0" >"$PHASE_COUNTS"
[ "$failed" -eq 0 ]
