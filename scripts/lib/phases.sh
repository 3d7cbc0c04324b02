# Runs the phases of a long script (set-up, builds, test suites, fuzzing) with each phase's
# output in a log file of its own, one short line per phase on the terminal (with live
# progress when the terminal is a TTY) and a closing summary. Sourced by scripts/test.sh.
#
#   phase NAME TITLE COMMAND...   runs COMMAND; its output goes to $PHASE_LOGS/NAME.log
#   phase_ctest NAME TITLE PRESET runs ctest on PRESET and counts its tests
#   phases_summary                prints one line per phase and "N passed, N failed, N skipped";
#                                 returns 1 when anything failed
#
# A command that runs many checks reports their numbers by writing "passed N failed N skipped N"
# to the file named by $PHASE_COUNTS (scripts/fuzz.sh does); any other phase counts as one check
# that passed or failed. A command whose first word is `source` runs in this shell, so what it
# exports stays for the phases after it.

PHASE_LOGS=${PHASE_LOGS:-build/logs}
_phase_lines=()
_phase_notes=()
_phase_passed=0
_phase_failed=0
_phase_skipped=0
_phase_started=$SECONDS

_phase_duration() {  # seconds -> "7s", "3m05s"
    local s=$1
    if [ "$s" -lt 60 ]; then printf '%ds' "$s"; else printf '%dm%02ds' $((s / 60)) $((s % 60)); fi
}

# Live progress while PID runs: the last "[n/m]" (ninja) or "n/m Test" (ctest) of the log.
_phase_progress() {
    local title=$1 log=$2 pid=$3 start=$SECONDS last step
    while kill -0 "$pid" 2>/dev/null; do
        last=$(tail -c 4096 "$log" 2>/dev/null | tr '\r' '\n' | grep -oE '^\[?[0-9]+/[0-9]+' | tail -n 1 | tr -d '[')
        step=${last:+ $last}
        printf '\r\033[K  %s …%s %s' "$title" "$step" "$(_phase_duration $((SECONDS - start)))"
        sleep 1
    done
    printf '\r\033[K'
}

# The lines of a failed phase's log that say why, short enough to read: the tests that failed,
# else the compiler's errors, else the log's last lines.
_phase_excerpt() {
    local log=$1
    if grep -q 'The following tests FAILED:' "$log"; then
        sed -n '/The following tests FAILED:/,/^$/p' "$log" | sed '1d;/^$/d'
    elif grep -q 'error:' "$log"; then
        grep 'error:' "$log" | awk '!seen[$0]++'
    else
        tail -n 15 "$log"
    fi | head -n 20 | cut -c 1-120 | sed 's/^[[:space:]]*/    /'
}

phase() {
    local name=$1 title=$2
    shift 2
    mkdir -p "$PHASE_LOGS"
    local log="$PHASE_LOGS/$name.log" counts="$PHASE_LOGS/$name.counts"
    : >"$log"
    rm -f "$counts"
    local start=$SECONDS rc=0
    if [ -t 1 ]; then
        printf '  %s …' "$title"
    else
        printf '%s …\n' "$title"
    fi
    if [ "$1" = source ]; then
        PHASE_COUNTS=$counts
        "$@" >"$log" 2>&1 || rc=$?
        unset PHASE_COUNTS
        [ -t 1 ] && printf '\r\033[K'
    else
        PHASE_COUNTS=$counts "$@" >"$log" 2>&1 &
        local pid=$!
        [ -t 1 ] && _phase_progress "$title" "$log" "$pid"
        wait "$pid" || rc=$?
    fi
    local passed=0 failed=0 skipped=0
    if [ -s "$counts" ]; then
        read -r _ passed _ failed _ skipped _ <"$counts"
        # A command that failed without counting the failure still failed.
        [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
    elif [ "$rc" -eq 0 ]; then
        passed=1
    else
        failed=1
    fi
    _phase_passed=$((_phase_passed + passed))
    _phase_failed=$((_phase_failed + failed))
    _phase_skipped=$((_phase_skipped + skipped))

    local status=ok detail
    [ "$rc" -ne 0 ] && status=FAILED
    if [ $((passed + failed + skipped)) -gt 1 ]; then
        detail="$((passed + failed + skipped)) ran: $passed passed, $failed failed, $skipped skipped"
    else
        detail=""
    fi
    local line
    line=$(printf '%-8s %-6s %-44s %7s' "$name" "$status" "$detail" "$(_phase_duration $((SECONDS - start)))")
    [ "$rc" -ne 0 ] || [ "$skipped" -gt 0 ] && line="$line  $log"
    _phase_lines+=("$line")
    printf '%s\n' "$line"
    if [ "$rc" -ne 0 ]; then
        _phase_excerpt "$log"
        _phase_notes+=("$name failed: see $log")
    fi
    return "$rc"
}

# ctest on PRESET, counted from its JUnit report; skipped tests are named in the log's last lines.
_phase_run_ctest() {
    local preset=$1 junit
    junit="$(pwd)/$PHASE_LOGS/$preset-junit.xml"
    local rc=0
    # As many tests at once as there are cores: more would starve the ones that time answers.
    ctest --preset "$preset" -j "$(nproc)" --output-junit "$junit" || rc=$?
    if [ -f "$junit" ]; then
        local run fail notrun
        run=$(grep -c 'status="run"' "$junit" || true)
        fail=$(grep -c 'status="fail"' "$junit" || true)
        notrun=$(grep -c 'status="notrun"' "$junit" || true)
        echo "passed $run failed $fail skipped $notrun" >"$PHASE_COUNTS"
    fi
    return "$rc"
}

phase_ctest() {
    local name=$1 title=$2 preset=$3
    phase "$name" "$title" _phase_run_ctest "$preset"
    local rc=$?
    # Skipped tests are named, so a skipped part of the suite cannot go unseen.
    local junit="$PHASE_LOGS/$preset-junit.xml" skipped count
    if [ -f "$junit" ]; then
        skipped=$(sed -n 's/.*<testcase name="\([^"]*\)".*status="notrun".*/\1/p' "$junit")
        if [ -n "$skipped" ]; then
            count=$(printf '%s\n' "$skipped" | wc -l)
            printf '    skipped (%d; the reasons are in %s):\n' "$count" "$PHASE_LOGS/$name.log"
            printf '%s\n' "$skipped" | sed 's/  # GetParam.*//' | head -n 5 | cut -c 1-90 | sed 's/^/      /'
            [ "$count" -gt 5 ] && printf '      … and %d more\n' $((count - 5))
        fi
    fi
    return "$rc"
}

phases_summary() {
    printf '\n== summary (logs in %s/)\n' "$PHASE_LOGS"
    printf '%s\n' "${_phase_lines[@]}"
    local note
    for note in "${_phase_notes[@]}"; do printf '%s\n' "$note"; done
    printf 'took %s\n' "$(_phase_duration $((SECONDS - _phase_started)))"
    printf 'all: %d passed, %d failed, %d skipped\n' "$_phase_passed" "$_phase_failed" "$_phase_skipped"
    [ "$_phase_failed" -eq 0 ]
}
