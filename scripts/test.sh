#!/usr/bin/env bash
# The whole suite as CI runs it: sets up the machine and the services the tests talk to,
# builds everything once under AddressSanitizer + UndefinedBehaviorSanitizer with warnings as
# errors (preset asan), runs every test, then every fuzzer for a short while. Each phase's
# output goes to build/logs/PHASE.log; the terminal gets one line per phase and a summary that
# ends with "N passed, N failed, N skipped".
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/phases.sh
source scripts/lib/phases.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

finish() {
    phases_summary
    exit $?
}

phase setup "set-up (scripts/setup.sh)" bash scripts/setup.sh || finish
# PostgreSQL on loopback for the server tests; sourced, so its address reaches ctest.
phase services "services (scripts/start-services.sh)" source scripts/start-services.sh
phase includes "include directions (scripts/check-includes.sh)" bash scripts/check-includes.sh
phase build "build (preset asan: sanitizers, warnings are errors)" \
    eval 'cmake --preset asan && cmake --build --preset asan' || finish
phase_ctest tests "tests (ctest --preset asan)" asan
phase fuzz "fuzzers (scripts/fuzz.sh)" bash scripts/fuzz.sh
finish
