/*
 * Combines three things in one class: values that tune the game, state that changes during a run,
 * and static names for resources and saved data. LoadFile, or Parse for text already in memory,
 * gives a filled object or an error, and the shared instance is meant to receive that object
 * before scenes read it. Run state sits in the same object as the loaded values, so replacing the
 * object replaces both. The paths and key names are static and can be used before anything is
 * loaded.
 */
#pragma once
// Run-wide settings: the design values of the game (durations, scores, prices, unlock levels,
// life tuning, shop amounts, daily rewards) loaded from configure.json, the catalogue of
// resource paths and the names of the persistent keys.
#include "board/piece_types.h"
#include "engine/date_time.h"
#include "engine/result.h"
#include "engine/singleton.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace board {

// A default-constructed object is not ready for play: its durations, scores and prices are 0 until
// Parse fills them. Adding a number or flag to the file takes a member here and a row in the
// matching table of configure.cpp; without the row, Parse rejects the new key as unknown. Once the
// row exists the key is required, so configure.json must gain it in the same change.
class Configure {
  public:
    // The settings of this run; set once at start-up, before any scene reads them.
    static inline engine::Singleton<Configure> instance;

    // Parse accepts the five durations only above 0 and below 3600 seconds, fractions included,
    // and narrows them from double to float.
    float swapTime = 0;         // seconds of a swap or swap-back move
    float destroyTime = 0;      // seconds of a destroyed piece's shrink
    float dropTime = 0;         // seconds for a falling piece to cover one cell
    float changingTime = 0;     // seconds of the grow into a big breaker
    float hintDelay = 0;        // idle seconds before the hint shows
    // Whole numbers of 0 or more in the file; a negative score or a fraction stops the load.
    int scoreItem = 0;          // points per destroyed piece, times the cascade level
    int finishedScoreItem = 0;  // the same during the end-of-level auto-play
    int bonus1Star = 0;         // coins for finishing with one, two, three stars
    int bonus2Star = 0;
    int bonus3Star = 0;
    // At least 1 each, so a package cannot be empty. Parse checks the two separately and does not
    // compare them.
    int package1Amount = 0;  // boosters in the small and the large package
    int package2Amount = 0;
    // Level numbers count from 1, and Parse refuses 0. To offer a booster from the start, the file
    // gives 1.
    int beginFiveMovesLevel = 0;  // first level each begin booster can be chosen on
    int beginRainbowLevel = 0;
    int beginBombBreakerLevel = 0;
    // A price of 0 is accepted, a negative one is not. The same holds for the other prices down to
    // ovenBreakerCost2.
    int beginFiveMovesCost1 = 0;  // coin prices: small (1) and large (2) package
    int beginFiveMovesCost2 = 0;
    int beginRainbowCost1 = 0;
    int beginRainbowCost2 = 0;
    int beginBombBreakerCost1 = 0;
    int beginBombBreakerCost2 = 0;
    int keepPlayingCost = 0;  // five more moves after a lost level
    int skipLevelCost = 0;
    int singleBreakerCost1 = 0;
    int singleBreakerCost2 = 0;
    int rowBreakerCost1 = 0;
    int rowBreakerCost2 = 0;
    int columnBreakerCost1 = 0;
    int columnBreakerCost2 = 0;
    int rainbowBreakerCost1 = 0;
    int rainbowBreakerCost2 = 0;
    int ovenBreakerCost1 = 0;
    int ovenBreakerCost2 = 0;
    // The 5 survives only in an object that Parse did not fill: plusMoves is a required key, so a
    // loaded value replaces it, and 0 is allowed.
    int plusMoves = 5;  // moves added by the five-moves begin booster
    bool showHint = false;
    // The offers are separate members rather than a list, so a sixth would need its own member and
    // its own row in the integer table. An offer of 0 coins loads without error.
    int product1Coin = 0;  // coins granted by the five coin-shop offers
    int product2Coin = 0;
    int product3Coin = 0;
    int product4Coin = 0;
    int product5Coin = 0;
    // Run state, not read from configure.json.
    int autoPopup = 0;            // level whose popup the map opens by itself; 0 for none
    // These flags have no key in configure.json, and naming one there makes Parse fail. Parse
    // returns them as false, so assigning a freshly parsed object over one in use would drop the
    // player's choices.
    bool beginFiveMoves = false;  // begin boosters chosen for the next level start
    bool beginRainbow = false;
    bool beginBombBreaker = false;
    bool touchIsSwallowed = false;  // a tutorial button is held; the board ignores touches
    // From here to encouragingPopup the values do come from configure.json, although they stand
    // below the run-state members. The 100 is replaced on loading, as maxLevel is a required key
    // with a minimum of 1.
    int maxLevel = 100;             // the last level
    bool checkSwap = false;         // swap back a swap that makes no match
    bool FBLeaderboard = false;
    // Parse allows 0 as well as positive counts.
    int encouragingPopup = 0;  // cascade count from which an encouraging popup shows
    // Life state (run state, kept in the key-value store; progression::Lives keeps it) and
    // its tuning.
    int life = 0;
    // Parse leaves this at 0 while it sets life to maxLife, so a newly loaded object has full
    // lives and no countdown. A fraction of a second can be held, as the type is double.
    double timer = 0;              // seconds until the next life; 0 when no countdown runs
    engine::DateTime exitDateTime;  // when `timer` was last right; the minimum value: never
    // At least 1 after loading. Parse copies it into life, so a later change to maxLife alone
    // leaves life as it was.
    int maxLife = 0;
    // The recovery time is split into three parts. Minutes and seconds must lie in 0 to 59, so
    // ninety minutes is written as 1 hour and 30 minutes, not as 90 minutes. A single part may be
    // 0, but Parse refuses the file when all three are.
    int lifeRecoveryHour = 0;
    int lifeRecoveryMinute = 0;
    int lifeRecoverySecond = 0;
    int recoveryCostPerLife = 0;
    // Day 1 is at index 0, so day n is at index n - 1. After a successful Parse the list has at
    // least one entry, which matters to code that divides by its size to repeat the cycle. Amounts
    // of 0 are allowed.
    std::vector<int> dailyRewards;  // coins for day 1, 2, … of the daily-reward cycle

    // The numbered cookie, breaker and explosion paths below also stop at 6, so a higher value
    // would need further entries in those families.
    static constexpr int maxCookies = 6;
    static constexpr std::string_view game_data = "cookie.dat";
    // Saved data is found again only under the same text. Renaming one of these constants affects
    // the code alone, but changing its string cuts the game off from values already stored under
    // the old one.
    static constexpr std::string_view opened_level = "opened_level";
    static constexpr std::string_view level_statistics = "level_statistics";
    static constexpr std::string_view level_star = "level_star";
    static constexpr std::string_view level_score = "level_score";
    static constexpr std::string_view level_number = "level_number";
    static constexpr std::string_view player_coin = "player_coin";
    static constexpr std::string_view single_breaker = "single_breaker";
    static constexpr std::string_view row_breaker = "row_breaker";
    static constexpr std::string_view column_breaker = "column_breaker";
    static constexpr std::string_view rainbow_breaker = "rainbow_breaker";
    static constexpr std::string_view oven_breaker = "oven_breaker";
    static constexpr std::string_view begin_five_moves = "begin_five_moves";
    static constexpr std::string_view begin_rainbow = "begin_rainbow";
    static constexpr std::string_view begin_bomb_breaker = "begin_bomb_breaker";
    // The stored text differs from the constant's name here: it begins with string_. Take the key
    // from the constant rather than typing it from the name.
    static constexpr std::string_view exit_date_time = "string_exit_date_time";
    static constexpr std::string_view stringLife = "string_life";
    static constexpr std::string_view stringTimer = "string_timer";

    // The design values of configure.json (an object with every design field above); a
    // missing, ill-typed or out-of-range field is an error naming it.
    static engine::Result<Configure> Parse(const std::string& text);
    // Reads the file in binary mode, so the bytes reach Parse unchanged, and reports a file that
    // cannot be opened as an error of its own.
    static engine::Result<Configure> LoadFile(const std::filesystem::path& file);

    // The resource a cell instantiates for a piece; "" for NONE and the placeholders.
    static const std::string& ItemPath(ITEM_TYPE type);
    // Joins the folder and the name without checking either: a name of "tower" gives
    // "Cakes/tower".
    static std::string Cake(const std::string& name) { return "Cakes/" + name; }

    // Resource catalogue.
    static std::string Cookie1() { return "Prefabs/Cookies/blue"; }
    // The numbers stand for colours in a fixed order: 1 blue, 2 green, 3 orange, 4 purple, 5 red,
    // 6 yellow. The breaker and explosion families that spell out a colour follow it too. ItemPath
    // builds its cookie paths from ItemRules::ColorWord, not from these functions, so a renamed
    // resource has to be changed in both places.
    static std::string Cookie2() { return "Prefabs/Cookies/green"; }
    static std::string Cookie3() { return "Prefabs/Cookies/orange"; }
    static std::string Cookie4() { return "Prefabs/Cookies/purple"; }
    static std::string Cookie5() { return "Prefabs/Cookies/red"; }
    static std::string Cookie6() { return "Prefabs/Cookies/yellow"; }
    // A coloured breaker has the path of its cookie plus a suffix, here blue plus _column_breaker.
    // BuildItemPath carries the same four suffixes, so the two spellings must stay equal.
    static std::string Cookie1ColumnBreaker() { return "Prefabs/Cookies/blue_column_breaker"; }
    static std::string Cookie2ColumnBreaker() { return "Prefabs/Cookies/green_column_breaker"; }
    static std::string Cookie3ColumnBreaker() { return "Prefabs/Cookies/orange_column_breaker"; }
    static std::string Cookie4ColumnBreaker() { return "Prefabs/Cookies/purple_column_breaker"; }
    static std::string Cookie5ColumnBreaker() { return "Prefabs/Cookies/red_column_breaker"; }
    static std::string Cookie6ColumnBreaker() { return "Prefabs/Cookies/yellow_column_breaker"; }
    static std::string Cookie1RowBreaker() { return "Prefabs/Cookies/blue_row_breaker"; }
    static std::string Cookie2RowBreaker() { return "Prefabs/Cookies/green_row_breaker"; }
    static std::string Cookie3RowBreaker() { return "Prefabs/Cookies/orange_row_breaker"; }
    static std::string Cookie4RowBreaker() { return "Prefabs/Cookies/purple_row_breaker"; }
    static std::string Cookie5RowBreaker() { return "Prefabs/Cookies/red_row_breaker"; }
    static std::string Cookie6RowBreaker() { return "Prefabs/Cookies/yellow_row_breaker"; }
    static std::string Cookie1BombBreaker() { return "Prefabs/Cookies/blue_bomb_breaker"; }
    static std::string Cookie2BombBreaker() { return "Prefabs/Cookies/green_bomb_breaker"; }
    static std::string Cookie3BombBreaker() { return "Prefabs/Cookies/orange_bomb_breaker"; }
    static std::string Cookie4BombBreaker() { return "Prefabs/Cookies/purple_bomb_breaker"; }
    static std::string Cookie5BombBreaker() { return "Prefabs/Cookies/red_bomb_breaker"; }
    static std::string Cookie6BombBreaker() { return "Prefabs/Cookies/yellow_bomb_breaker"; }
    static std::string Cookie1XBreaker() { return "Prefabs/Cookies/blue_x_breaker"; }
    static std::string Cookie2XBreaker() { return "Prefabs/Cookies/green_x_breaker"; }
    static std::string Cookie3XBreaker() { return "Prefabs/Cookies/orange_x_breaker"; }
    static std::string Cookie4XBreaker() { return "Prefabs/Cookies/purple_x_breaker"; }
    static std::string Cookie5XBreaker() { return "Prefabs/Cookies/red_x_breaker"; }
    static std::string Cookie6XBreaker() { return "Prefabs/Cookies/yellow_x_breaker"; }
    // BuildItemPath calls this function and Marshmallow directly, so a new path in either reaches
    // ItemPath without a second edit.
    static std::string CookieRainbow() { return "Prefabs/Cookies/rainbow"; }
    static std::string Marshmallow() { return "Prefabs/Items/marshmallow"; }
    // The digit takes the place of a colour word. ItemPath appends the number from
    // ItemRules::ColorOf, so a gingerbread whose colour number is 3 gets gingerbread_3.
    static std::string Gingerbread1() { return "Prefabs/Items/gingerbread_1"; }
    static std::string Gingerbread2() { return "Prefabs/Items/gingerbread_2"; }
    static std::string Gingerbread3() { return "Prefabs/Items/gingerbread_3"; }
    static std::string Gingerbread4() { return "Prefabs/Items/gingerbread_4"; }
    static std::string Gingerbread5() { return "Prefabs/Items/gingerbread_5"; }
    static std::string Gingerbread6() { return "Prefabs/Items/gingerbread_6"; }
    // ItemPath does not produce this path, because its gingerbread names end in a number; code
    // that needs the generic picture has to ask for it here.
    static std::string GingerbreadGeneric() { return "Prefabs/Items/gingerbread_generic"; }
    // The digit counts layers, not colours: BuildItemPath derives it from the distance to
    // CHOCOLATE_1_LAYER, so the one-layer type maps to chocolate_1.
    static std::string Chocolate1() { return "Prefabs/Items/chocolate_1"; }
    static std::string Chocolate2() { return "Prefabs/Items/chocolate_2"; }
    static std::string Chocolate3() { return "Prefabs/Items/chocolate_3"; }
    static std::string Chocolate4() { return "Prefabs/Items/chocolate_4"; }
    static std::string Chocolate5() { return "Prefabs/Items/chocolate_5"; }
    static std::string Chocolate6() { return "Prefabs/Items/chocolate_6"; }
    // Here the digit is the number from ColorOf again, as with gingerbread, not a layer count.
    static std::string RockCandy1() { return "Prefabs/Items/rock_candy_1"; }
    static std::string RockCandy2() { return "Prefabs/Items/rock_candy_2"; }
    static std::string RockCandy3() { return "Prefabs/Items/rock_candy_3"; }
    static std::string RockCandy4() { return "Prefabs/Items/rock_candy_4"; }
    static std::string RockCandy5() { return "Prefabs/Items/rock_candy_5"; }
    static std::string RockCandy6() { return "Prefabs/Items/rock_candy_6"; }
    static std::string RockCandyGeneric() { return "Prefabs/Items/rock_candy_generic"; }
    // Numbered up to 20, past the six colours. For collectibles ItemPath uses the number from
    // ColorOf as the index of the picture.
    static std::string Collectible1() { return "Prefabs/Items/collectible_1"; }
    static std::string Collectible2() { return "Prefabs/Items/collectible_2"; }
    static std::string Collectible3() { return "Prefabs/Items/collectible_3"; }
    static std::string Collectible4() { return "Prefabs/Items/collectible_4"; }
    static std::string Collectible5() { return "Prefabs/Items/collectible_5"; }
    static std::string Collectible6() { return "Prefabs/Items/collectible_6"; }
    static std::string Collectible7() { return "Prefabs/Items/collectible_7"; }
    static std::string Collectible8() { return "Prefabs/Items/collectible_8"; }
    static std::string Collectible9() { return "Prefabs/Items/collectible_9"; }
    static std::string Collectible10() { return "Prefabs/Items/collectible_10"; }
    static std::string Collectible11() { return "Prefabs/Items/collectible_11"; }
    static std::string Collectible12() { return "Prefabs/Items/collectible_12"; }
    static std::string Collectible13() { return "Prefabs/Items/collectible_13"; }
    static std::string Collectible14() { return "Prefabs/Items/collectible_14"; }
    static std::string Collectible15() { return "Prefabs/Items/collectible_15"; }
    static std::string Collectible16() { return "Prefabs/Items/collectible_16"; }
    static std::string Collectible17() { return "Prefabs/Items/collectible_17"; }
    static std::string Collectible18() { return "Prefabs/Items/collectible_18"; }
    static std::string Collectible19() { return "Prefabs/Items/collectible_19"; }
    static std::string Collectible20() { return "Prefabs/Items/collectible_20"; }
    // Has no number and is not returned by ItemPath, which adds a number to each collectible path.
    static std::string CollectibleBox() { return "Prefabs/Items/collectible_box"; }
    // This path and the two generic breakers after it carry no colour and lie under Prefabs/Items,
    // whereas coloured breakers lie under Prefabs/Cookies. ItemPath returns none of the three.
    static std::string ColumnRowBreaker() { return "Prefabs/Items/column_row_breaker"; }
    static std::string GenericBombBreaker() { return "Prefabs/Items/generic_bomb_breaker"; }
    static std::string GenericXBreaker() { return "Prefabs/Items/generic_x_breaker"; }
    // The waffle paths, like the cage path, are available only through these functions;
    // BuildItemPath has no branch for them.
    static std::string Waffle1() { return "Prefabs/Items/waffle_1"; }
    static std::string Waffle2() { return "Prefabs/Items/waffle_2"; }
    static std::string Waffle3() { return "Prefabs/Items/waffle_3"; }
    static std::string Cage1() { return "Prefabs/Items/cage_1"; }
    // Effect names contain spaces and a capitalised colour in brackets, so they cannot be made by
    // adding a suffix to a cookie path such as Prefabs/Cookies/blue.
    static std::string BlueCookieExplosion() { return "Effects/Cookie Explosion (Blue)"; }
    static std::string GreenCookieExplosion() { return "Effects/Cookie Explosion (Green)"; }
    static std::string OrangeCookieExplosion() { return "Effects/Cookie Explosion (Orange)"; }
    static std::string PurpleCookieExplosion() { return "Effects/Cookie Explosion (Purple)"; }
    static std::string RedCookieExplosion() { return "Effects/Cookie Explosion (Red)"; }
    static std::string YellowCookieExplosion() { return "Effects/Cookie Explosion (Yellow)"; }
    static std::string BreakerExplosion1() { return "Effects/Explosion (Blue)"; }
    static std::string BreakerExplosion2() { return "Effects/Explosion (Green)"; }
    static std::string BreakerExplosion3() { return "Effects/Explosion (Orange)"; }
    static std::string BreakerExplosion4() { return "Effects/Explosion (Purple)"; }
    static std::string BreakerExplosion5() { return "Effects/Explosion (Red)"; }
    static std::string BreakerExplosion6() { return "Effects/Explosion (Yellow)"; }
    // One striped effect per colour, with no separate row and column versions, in the same colour
    // order as the cookies.
    static std::string ColRowBreaker1() { return "Effects/Striped (Blue)"; }
    static std::string ColRowBreaker2() { return "Effects/Striped (Green)"; }
    static std::string ColRowBreaker3() { return "Effects/Striped (Orange)"; }
    static std::string ColRowBreaker4() { return "Effects/Striped (Purple)"; }
    static std::string ColRowBreaker5() { return "Effects/Striped (Red)"; }
    static std::string ColRowBreaker6() { return "Effects/Striped (Yellow)"; }
    // The path holds only the number, without a colour word, so the digit in the function name is
    // the sole link to the resource.
    static std::string ColumnBreakerAnimation1() { return "StripeAnim/StripeAnim1"; }
    static std::string ColumnBreakerAnimation2() { return "StripeAnim/StripeAnim2"; }
    static std::string ColumnBreakerAnimation3() { return "StripeAnim/StripeAnim3"; }
    static std::string ColumnBreakerAnimation4() { return "StripeAnim/StripeAnim4"; }
    static std::string ColumnBreakerAnimation5() { return "StripeAnim/StripeAnim5"; }
    static std::string ColumnBreakerAnimation6() { return "StripeAnim/StripeAnim6"; }
    // Shares the folder of the normal animations and differs by the Big prefix in the resource
    // name.
    static std::string BigColumnBreakerAnimation1() { return "StripeAnim/BigStripeAnim1"; }
    static std::string BigColumnBreakerAnimation2() { return "StripeAnim/BigStripeAnim2"; }
    static std::string BigColumnBreakerAnimation3() { return "StripeAnim/BigStripeAnim3"; }
    static std::string BigColumnBreakerAnimation4() { return "StripeAnim/BigStripeAnim4"; }
    static std::string BigColumnBreakerAnimation5() { return "StripeAnim/BigStripeAnim5"; }
    static std::string BigColumnBreakerAnimation6() { return "StripeAnim/BigStripeAnim6"; }
    static std::string RainbowExplosion() { return "Effects/Rainbow"; }
    static std::string MarshmallowExplosion() { return "Effects/Marshmallow Explosion"; }
    static std::string ChocolateExplosion() { return "Effects/Chocolate Explosion"; }
    static std::string RingExplosion() { return "Effects/Moves Ring"; }
    static std::string BoosterActive() { return "Effects/Booster Active"; }
    static std::string StarExplode() { return "Effects/StarExplode"; }
    static std::string StarGold() { return "Prefabs/PlayScene/UI/StarGold"; }
    // Returns the same path as StarGold. A change to one of the two alone would make them load
    // different resources.
    static std::string ProgressGoldStar() { return "Prefabs/PlayScene/UI/StarGold"; }
    static std::string Mask() { return "Prefabs/PlayScene/Mask"; }
    static std::string LoadingImage() { return "Prefabs/MapScene/Loading Image"; }
    static std::string NodePrefab() { return "Prefabs/PlayScene/Node"; }
    static std::string LightTile() { return "Prefabs/PlayScene/TileLayer/LightTile"; }
    static std::string DarkTile() { return "Prefabs/PlayScene/TileLayer/DarkTile"; }
    static std::string NoneTile() { return "Prefabs/PlayScene/TileLayer/NoneTile"; }
    // The four border functions return a folder ending in a slash, not a complete resource. The
    // caller has to append the name of a border piece without adding another slash.
    static std::string TileBorderTop() { return "Prefabs/PlayScene/TileLayer/Top/"; }
    static std::string TileBorderBottom() { return "Prefabs/PlayScene/TileLayer/Bottom/"; }
    static std::string TileBorderLeft() { return "Prefabs/PlayScene/TileLayer/Left/"; }
    static std::string TileBorderRight() { return "Prefabs/PlayScene/TileLayer/Right/"; }
    // Help paths repeat the function name after the Help folder. Levels and step counts are
    // irregular: level 3 has five steps, level 6 has one and level 8 has none, so a loop over
    // level numbers would ask for entries that are not in this list.
    static std::string Level1Step1() { return "Prefabs/PlayScene/Help/Level1Step1"; }
    static std::string Level1Step2() { return "Prefabs/PlayScene/Help/Level1Step2"; }
    static std::string Level1Step3() { return "Prefabs/PlayScene/Help/Level1Step3"; }
    static std::string Level2Step1() { return "Prefabs/PlayScene/Help/Level2Step1"; }
    static std::string Level2Step2() { return "Prefabs/PlayScene/Help/Level2Step2"; }
    static std::string Level2Step3() { return "Prefabs/PlayScene/Help/Level2Step3"; }
    static std::string Level3Step1() { return "Prefabs/PlayScene/Help/Level3Step1"; }
    static std::string Level3Step2() { return "Prefabs/PlayScene/Help/Level3Step2"; }
    static std::string Level3Step3() { return "Prefabs/PlayScene/Help/Level3Step3"; }
    static std::string Level3Step4() { return "Prefabs/PlayScene/Help/Level3Step4"; }
    static std::string Level3Step5() { return "Prefabs/PlayScene/Help/Level3Step5"; }
    static std::string Level4Step1() { return "Prefabs/PlayScene/Help/Level4Step1"; }
    static std::string Level4Step2() { return "Prefabs/PlayScene/Help/Level4Step2"; }
    static std::string Level4Step3() { return "Prefabs/PlayScene/Help/Level4Step3"; }
    static std::string Level5Step1() { return "Prefabs/PlayScene/Help/Level5Step1"; }
    static std::string Level5Step2() { return "Prefabs/PlayScene/Help/Level5Step2"; }
    static std::string Level6Step1() { return "Prefabs/PlayScene/Help/Level6Step1"; }
    static std::string Level7Step1() { return "Prefabs/PlayScene/Help/Level7Step1"; }
    static std::string Level7Step2() { return "Prefabs/PlayScene/Help/Level7Step2"; }
    static std::string Level9Step1() { return "Prefabs/PlayScene/Help/Level9Step1"; }
    // Levels 10, 20 and 23 have Begin in the resource name as well. A path put together as
    // Level10Step1 would match no entry here.
    static std::string Level10BeginStep1() { return "Prefabs/PlayScene/Help/Level10BeginStep1"; }
    static std::string Level12Step1() { return "Prefabs/PlayScene/Help/Level12Step1"; }
    static std::string Level12Step2() { return "Prefabs/PlayScene/Help/Level12Step2"; }
    static std::string Level13Step1() { return "Prefabs/PlayScene/Help/Level13Step1"; }
    static std::string Level13Step2() { return "Prefabs/PlayScene/Help/Level13Step2"; }
    static std::string Level15Step1() { return "Prefabs/PlayScene/Help/Level15Step1"; }
    static std::string Level15Step2() { return "Prefabs/PlayScene/Help/Level15Step2"; }
    static std::string Level16Step1() { return "Prefabs/PlayScene/Help/Level16Step1"; }
    static std::string Level18Step1() { return "Prefabs/PlayScene/Help/Level18Step1"; }
    static std::string Level18Step2() { return "Prefabs/PlayScene/Help/Level18Step2"; }
    static std::string Level20BeginStep1() { return "Prefabs/PlayScene/Help/Level20BeginStep1"; }
    static std::string Level23BeginStep1() { return "Prefabs/PlayScene/Help/Level23BeginStep1"; }
    static std::string Level25Step1() { return "Prefabs/PlayScene/Help/Level25Step1"; }
    static std::string Level25Step2() { return "Prefabs/PlayScene/Help/Level25Step2"; }
    // From here on a level has a single step, and the gaps between levels are wide: 31, 61, 76.
    static std::string Level31Step1() { return "Prefabs/PlayScene/Help/Level31Step1"; }
    static std::string Level61Step1() { return "Prefabs/PlayScene/Help/Level61Step1"; }
    static std::string Level76Step1() { return "Prefabs/PlayScene/Help/Level76Step1"; }
};

}  // namespace board
