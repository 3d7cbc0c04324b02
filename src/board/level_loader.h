#pragma once
// The description of the level being played: grid size, the four cell layers, the cookies
// and gingerbread in play with their drop weights, targets, moves, star thresholds and the
// rules of gingerbread, collectibles and marshmallows. Read from the Tiled JSON file
// "Levels/<n>" (both the early export with tiles keyed by id and Tiled 1.8's export).
#include "board/item_rules.h"
#include "board/piece_types.h"
#include "engine/result.h"
#include "engine/singleton.h"

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace board {

class LevelLoader {
  public:
    // Reads a text resource by path ("Levels/12"); the app points it at the engine's resources.
    using TextReader = std::function<engine::Result<std::string>(const std::string& path)>;

    static inline engine::Singleton<LevelLoader> instance;

    int level = 0;  // set by the caller before loading; 999 is the test level
    int column = 0;
    int row = 0;
    int moves = 0;
    // One entry per cell, row by row from the top-left cell (cell number i × column + j).
    std::vector<TILE_TYPE> tileLayerData;
    std::vector<WAFFLE_TYPE> waffleLayerData;
    std::vector<ITEM_TYPE> itemLayerData;
    std::vector<CAGE_TYPE> cageLayerData;

  private:
    friend struct LevelFileReader;
    std::map<std::string, std::string> names;  // local tile id → tile word, of the last file

  public:
    std::vector<ITEM_TYPE> usingCookies;  // plain cookies in play, in colour order
    std::vector<int> usingColors;         // their colours; the hint search reorders it
    std::vector<int> cookieWeight;        // parallel to usingCookies
    std::vector<ITEM_TYPE> usingGingerbreads;
    std::vector<int> gingerbreadWeight;
    std::vector<int> gingerbreadMarkers;  // columns where gingerbread is generated
    int maxGingerbread = 0;
    TARGET_TYPE target1Type = TARGET_TYPE::NONE;
    TARGET_TYPE target2Type = TARGET_TYPE::NONE;
    TARGET_TYPE target3Type = TARGET_TYPE::NONE;
    TARGET_TYPE target4Type = TARGET_TYPE::NONE;
    int target1Amount = 0;
    int target2Amount = 0;
    int target3Amount = 0;
    int target4Amount = 0;
    // Cookie colour 1 … 6, collectible number 1 … 20, or 0.
    int target1Color = 0;
    int target2Color = 0;
    int target3Color = 0;
    int target4Color = 0;
    int score1Star = 0;
    int score2Star = 0;
    int score3Star = 0;
    std::string targetText;
    std::vector<int> collectibleCollectColumnMarkers;  // columns with a box under the bottom cell
    std::vector<int> collectibleCollectNodeMarkers;    // cell numbers with a box
    std::vector<int> collectibleGenerateMarkers;       // columns where collectibles enter
    int collectibleMaxOnBoard = 0;
    int marshmallowMoreThanTarget = 0;
    int cake = 0;

    // Loads "Levels/<level>" (or the test level 999 when `debug`, which also sets `level`).
    // A missing or broken file leaves the description as it was and returns the error,
    // which is also written to the log.
    engine::Status LoadLevel(bool debug);

    // Parses one level file; `fileName` names it in error messages. Everything but `level`.
    static engine::Result<LevelLoader> ParseLevel(const std::string& text, const std::string& fileName);

    // Where LoadLevel reads from: by default files "<asset folder>/<path>.json".
    static void SetTextReader(TextReader reader);
    // A text resource through that reader ("Tutorial/steps").
    static engine::Result<std::string> ReadText(const std::string& path);
    static void SetAssetFolder(const std::filesystem::path& folder);

    void Clear();

    // Cell decoders: 0 is an empty cell, any other value a global tile id whose word is
    // decoded by the layer's vocabulary (unknown words and ids give the enumerator 0).
    TILE_TYPE DataToTileType(int data) const;
    WAFFLE_TYPE DataToWaffleType(int data) const;
    ITEM_TYPE DataToItemType(int data) const;
    CAGE_TYPE DataToCageType(int data) const;
    static TARGET_TYPE DataToTargetType(int code);

    // Weighted draws among the types in play; NONE when no weight is positive (a level
    // file always gives one, the parser refuses it otherwise).
    template <std::uniform_random_bit_generator Random>
    ITEM_TYPE RandomCookie(Random& random) const {
        return WeightedPick(usingCookies, cookieWeight, random);
    }
    template <std::uniform_random_bit_generator Random>
    int RandomColor(Random& random) const {
        return ItemRules::ColorOf(RandomCookie(random));
    }
    template <std::uniform_random_bit_generator Random>
    ITEM_TYPE RandomGingerbread(Random& random) const {
        return WeightedPick(usingGingerbreads, gingerbreadWeight, random);
    }

    const std::map<std::string, std::string>& Names() const { return names; }

    // Total of the positive weights; the draw picks a uniform index in [0, total).
    static int BagSize(const std::vector<int>& weights);
    // The type whose share of the bag holds `index`.
    static ITEM_TYPE BagAt(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights, int index);

  private:
    std::string WordOf(int data) const;

    template <std::uniform_random_bit_generator Random>
    static ITEM_TYPE WeightedPick(const std::vector<ITEM_TYPE>& types, const std::vector<int>& weights,
                                  Random& random) {
        const int size = BagSize(weights);
        if (size <= 0) return ITEM_TYPE::NONE;
        std::uniform_int_distribution<int> pick(0, size - 1);
        return BagAt(types, weights, pick(random));
    }

    static TextReader reader;
};

}  // namespace board
