#!/usr/bin/env bash
# Takes a screenshot of every screen and popup of the game at five phone sizes and puts
# them on one contact sheet.
#   bash docs/screenshots.sh [OUT_DIR]     (default build/screenshots)
# OUT_DIR gets one PNG per screen and size, "<screen>--<size>.png", and sheet.png.
# Needs a dev build (cmake --preset dev && cmake --build --preset dev).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
game=build/dev/src/app/pemmora
artgen=build/dev/tools/artgen/artgen
[ -x "$game" ] && [ -x "$artgen" ] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }

# Column names sort in this order on the sheet: 3:4 first, then 9:16 small to large, 9:21.
sizes=(1-768x1024 2-540x960 3-720x1280 4-1080x1920 5-1080x2340)

# Free coins from the shop, for the screens that buy.
coins="popup Prefabs/PlayScene/ShopPopupPlay;wait 1;click Offer5;wait 0.3;click CloseButton;wait 1"

# Each screen: its name, then the script lines that lead to it (";" separates lines).
# Levels without a tutorial (docs/tutorial-screenshots.sh shows those): level 26 has every
# booster unlocked (the whole booster bar), 33 a small board, 14 locked boosters.
screens=(
  "01-boot|wait 1.5"
  "02-map|map;wait 1"
  "03-level-popup|map;wait 1;click \"Level 1\";wait 1"
  "04-points|map;wait 1;points;wait 1"
  "05-lives|map;wait 1;click LifeButton;wait 1"
  "06-daily-rewards|map;wait 1;click DailyRewardsButton;wait 1"
  "07-lucky-spin|map;wait 1;click LuckySpinButton;wait 1"
  "08-package|map;wait 1;click PackageButton;wait 1"
  "10-level-start|level 26;wait 0.9"
  "11-play|level 26;wait 4"
  "12-booster-buy|level 26;wait 4;booster single;wait 1"
  "13-booster-armed|level 26;wait 4;$coins;booster single;wait 1;click BuyButton1;wait 1.5"
  "14-small-board|level 33;wait 4"
  "15-collectibles|level 40;wait 4"
  "16-locked-boosters|level 14;wait 4"
  "20-settings|level 26;wait 4;popup Prefabs/PlayScene/SettingsPopup;wait 1"
  "21-coin-shop|level 26;wait 4;popup Prefabs/PlayScene/ShopPopupPlay;wait 1"
  "22-toast|level 26;wait 4;popup Prefabs/PlayScene/ShopPopupPlay;wait 1;click Offer3;wait 0.4"
  "23-lose|level 26;wait 4;popup Prefabs/PlayScene/LosePopup;wait 1.2"
  # The win popup reveals its stars, then its button, in the 4 s after it opens.
  "24-win|level 1;bot goal;wait 9"
  "25-no-moves|level 26;wait 4;popup Prefabs/PlayScene/NoMatchesdPopup;wait 0.5"
  "26-great|level 26;wait 4;popup Prefabs/PlayScene/GreatPopup;wait 0.4"
)

mkdir -p "$out"
rm -f "$out"/*--*.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for screen in "${screens[@]}"; do
  name=${screen%%|*}
  steps=${screen#*|}
  for size in "${sizes[@]}"; do
    png="$out/$name--$size.png"
    { tr ';' '\n' <<<"$steps"; echo; echo "screenshot $png"; echo quit; } >"$work/script.txt"
    rm -rf "$work/data"
    if ! "$game" --headless --size "${size#*-}" --seed 3 --now 2026-05-01T08:00:00 --data-dir "$work/data" \
         --script "$work/script.txt" >"$work/log.txt" 2>&1; then
      echo "$name at ${size#*-}: $(tail -1 "$work/log.txt")" >&2
      failed=1
    fi
  done
done
"$artgen" --screen-sheet "$out" --sheet-out "$out/sheet.png"
echo "screenshots and sheet.png in $out"
exit $failed
