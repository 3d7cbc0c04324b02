#!/usr/bin/env bash
# Soak run of the game: one headless process plays every level of the pack with the bot, a
# round to warm its caches and then ROUNDS more (default 10), and the memory it holds before
# those rounds is compared with the memory after them. A long run must not grow: the run
# fails when the growth reaches 1 %.
#   bash bench/soak/run.sh [BUILD_DIR]   (default build/dev; built when missing)
# PEMMORA_SOAK_ROUNDS and PEMMORA_SOAK_LEVELS change the rounds and the levels played.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/dev}"
rounds="${PEMMORA_SOAK_ROUNDS:-10}"
levels="${PEMMORA_SOAK_LEVELS:-100}"
game="$build/src/app/pemmora"
[ -x "$game" ] || { cmake --preset dev >/dev/null; cmake --build "$build" -j4 --target pemmora; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play_round() {
    for ((n = 1; n <= levels; n++)); do printf 'level %d\nwait 3\nbot\n' "$n"; done
}
{
    echo "memory $work/before.json"
    play_round
    echo "memory $work/start.json"
    for ((r = 1; r <= rounds; r++)); do play_round; done
    echo "memory $work/end.json"
    echo "quit"
} > "$work/soak.txt"

started=$(date +%s)
"$game" --headless --seed 7 --data-dir "$work/data" --script "$work/soak.txt" > "$work/game.log" 2>&1 ||
    { tail -n 20 "$work/game.log"; echo "the game failed"; exit 1; }
seconds=$(( $(date +%s) - started ))

python3 - "$work" "$rounds" "$levels" "$seconds" <<'PY'
import json, sys
work, rounds, levels, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
memory = {name: json.load(open(f"{work}/{name}.json")) for name in ("before", "start", "end")}
def mb(name, key): return memory[name][key] / 1024
growth = (memory["end"]["residentKb"] - memory["start"]["residentKb"]) / memory["start"]["residentKb"] * 100
print(f"1 + {rounds} rounds of {levels} levels in {seconds} s, one process")
for key, what in (("residentKb", "resident memory"), ("heapKb", "heap in use")):
    print(f"{what}: {mb('before', key):.1f} MB at the start, {mb('start', key):.1f} MB after the warm-up round, "
          f"{mb('end', key):.1f} MB after {rounds} more")
print(f"growth of the resident memory over the {rounds} rounds: {growth:+.2f} % (limit 1 %)")
sys.exit(0 if growth < 1 else 1)
PY
