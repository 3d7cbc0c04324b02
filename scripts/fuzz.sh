#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a short while
# (FUZZ_SECONDS, default 8). A crash or a leak fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-8}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
count=0
while read -r fuzzer max_len; do
  [ -n "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  # Committed seed inputs live beside the fuzzer's source, in seeds/<fuzzer name>/.
  for dir in fuzz/*/seeds/"$name"; do [ -d "$dir" ] && seeds+=("$dir"); done
  echo "== fuzz $name (${seconds}s)"
  "$fuzzer" -max_total_time="$seconds" -max_len="${max_len:-4096}" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>&1 |
    tail -n 3
  count=$((count + 1))
done < build/fuzz/fuzzers.txt
echo "fuzzed $count targets"
