#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests: once in the CI build
# (warnings are errors) and once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Services the integration tests talk to (PostgreSQL on loopback).
if [ -f scripts/start-services.sh ]; then
  # shellcheck source=/dev/null
  source scripts/start-services.sh
fi
echo "== include directions"
bash scripts/check-includes.sh
jobs=$(nproc)
for preset in ci asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzzers"
bash scripts/fuzz.sh
