#!/usr/bin/env bash
# Takes a screenshot of every tutorial step, as a player gets to it, at the smallest and the
# tallest phone screen, and puts them on one contact sheet: a row per level, a column per
# step and size.
#   bash docs/tutorial-screenshots.sh [OUT_DIR]     (default build/tutorial-screenshots)
# OUT_DIR gets "L<level>--S<step>-<size>.png" ("L10-map--S1-…" for the map's steps) and
# sheet.png. Needs a dev build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/tutorial-screenshots}
game=build/dev/src/app/pemmora
artgen=build/dev/tools/artgen/artgen
[ -x "$game" ] && [ -x "$artgen" ] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }

sizes=(540x960 1080x2340)
# Coins from the shop's free offer, for the booster introductions (none is owned at first).
coins="popup Prefabs/PlayScene/ShopPopupPlay;wait 1;click Offer5;wait 0.3;click CloseButton;wait 1"
booster() {  # level, booster name: its two steps, bought in the shop the second shows
  local l; l=$(printf %02d "$1"); echo "level $1;wait 0.8;$coins;wait 3;shot L${l}S1;booster $2;wait 1;click BuyButton1;wait 1.5;shot L${l}S2"
}
after="wait-still;wait 1"
# Each run: the opened level of its progress (0: a fresh start), then its script lines
# (";" separates them); "shot L<level>S<step>" takes the screenshot of a step.
runs=(
  "0|level 1;wait 3;shot L01S1;click NextButton;wait 1;shot L01S2;swap 0 5 down;$after;shot L01S3"
  "0|level 2;wait 3;shot L02S1;swap 1 3 down;$after;shot L02S2;swap 2 5 down;$after;shot L02S3"
  "0|level 3;wait 3;shot L03S1;swap 1 6 down;$after;shot L03S2;swap 4 6 down;$after;shot L03S3;swap 2 2 down;$after;shot L03S4;swap 3 2 down;$after;shot L03S5"
  "0|level 4;wait 3;shot L04S1;swap 4 0 right;$after;shot L04S2;swap 5 7 right;$after;shot L04S3"
  "0|level 5;wait 3;shot L05S1;swap 4 6 right;$after;shot L05S2"
  "0|level 6;wait 3;shot L06S1"
  "0|$(booster 7 single)"
  "0|level 9;wait 3;shot L09S1"
  "10|map;wait 1;click \"Level 10\";wait 1.5;shot L10-mapS1"
  "0|$(booster 12 row)"
  "0|level 13;wait 3;shot L13S1;click NextButton;wait 1;shot L13S2"
  "0|$(booster 15 column)"
  "0|level 16;wait 3;shot L16S1"
  "0|$(booster 18 rainbow)"
  "20|map;wait 1;click \"Level 20\";wait 1.5;shot L20-mapS1"
  "23|map;wait 1;click \"Level 23\";wait 1.5;shot L23-mapS1"
  "0|$(booster 25 oven)"
  "0|level 31;wait 3;shot L31S1"
  "0|level 61;wait 3;shot L61S1"
  "0|level 76;wait 3;shot L76S1"
)

# A progress file with `opened` as the newest level (the map's steps show on it).
progress() {
  local json="{\"player_coin\":500,\"opened_level\":$1,\"single_breaker\":0,\"row_breaker\":0,\"column_breaker\":0,"
  json+="\"rainbow_breaker\":0,\"oven_breaker\":0,\"begin_five_moves\":0,\"begin_rainbow\":0,"
  json+="\"begin_bomb_breaker\":0,\"level_statistics\":[]}"
  local n=${#json}
  printf '\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00'
  printf "\\x$(printf %02x $(((n & 0x7f) | 0x80)))\\x$(printf %02x $((n >> 7)))%s\\x0b" "$json"
}

mkdir -p "$out"
rm -f "$out"/*--*.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for run in "${runs[@]}"; do
  opened=${run%%|*}
  steps=${run#*|}
  for size in "${sizes[@]}"; do
    tr ';' '\n' <<<"$steps" | sed "s|^shot \(L[0-9]*[-a-z]*\)\(S[0-9]\)|screenshot $out/\1--\2-$size.png|" >"$work/script.txt"
    echo quit >>"$work/script.txt"
    rm -rf "$work/data" && mkdir -p "$work/data"
    [ "$opened" = 0 ] || progress "$opened" >"$work/data/cookie.dat"
    if ! "$game" --headless --size "$size" --seed 7 --data-dir "$work/data" --script "$work/script.txt" \
         >"$work/log.txt" 2>&1; then
      echo "$(head -c 60 <<<"$steps") at $size: $(tail -1 "$work/log.txt")" >&2
      failed=1
    fi
  done
done
"$artgen" --screen-sheet "$out" --sheet-out "$out/sheet.png"
echo "$(ls "$out"/*--*.png | wc -l) screenshots and sheet.png in $out"
exit $failed
