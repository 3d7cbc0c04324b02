/*
 * Designs the levels of the pack as LevelDesign values. DesignLevel sends the first six levels to
 * hand-laid boards, the test level to its own, and the others to a generator seeded with the level
 * number. Each path fills a Builder: tiles and cookies first, then obstacles and targets, and
 * Finish last, because it turns the gathered targets into properties and sorts them. One random
 * engine runs through a generated level, so adding, dropping or moving a draw changes what is
 * drawn after it.
 */
#include "level_pack.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace levels {
namespace {

// Obstacles and collectibles, each introduced alone on its level and mixed in afterwards.
enum class Feature { WAFFLE, CAGE, MARSHMALLOW, COLLECTIBLE, CHOCOLATE, GINGERBREAD, ROCK_CANDY };
// The level on which each feature first appears. The map iterates in enum order and the levels
// rise in that same order; FeaturesOf relies on this when it takes the last known feature as the
// newest.
const std::map<Feature, int> kIntroduction = {
    {Feature::WAFFLE, 9},       {Feature::CAGE, 13},      {Feature::MARSHMALLOW, 16},
    {Feature::COLLECTIBLE, 31}, {Feature::CHOCOLATE, 46}, {Feature::GINGERBREAD, 61},
    {Feature::ROCK_CANDY, 76},
};

// Target type codes of the level format.
constexpr int kCookie = 2, kMarshmallow = 3, kWaffle = 4, kCollectible = 5, kColumnRow = 6, kBomb = 7, kX = 8,
              kCage = 9, kRainbow = 10, kGingerbread = 11, kChocolate = 12, kRockCandy = 13;

// Indexed by colour code 1 … 6, with slot 0 left empty. The order must match the letters in
// FromRows.
const char* const kColorNames[] = {"", "blue", "green", "orange", "purple", "red", "yellow"};

// Outlines that Fill cuts from the full rectangle. A new one needs a case there and an entry in
// the table of ShapeOf, or it is not drawn.
enum class Shape { RECT, CUT_CORNERS, HOLES, PASS_GAP, OCTAGON, HOURGLASS, TOWERS };

// The formulas' amounts as a level's overrides change them.
struct Tuning {
    // A reference, so the overrides must outlive the Tuning.
    const LevelOverrides& overrides;
    // An obstacle count or a target amount of the formula, scaled by the `amount` override;
    // never below one.
    int Scaled(int formula) const { return std::max(1, formula * overrides.amount.value_or(100) / 100); }
    // A target amount a player reads as set, not computed: scaled, then from five on the
    // nearest multiple of five.
    int Target(int formula) const { return Round(Scaled(formula)); }
    // Adding two before the whole division makes it round to the nearest: 12 gives 10 and 13 gives
    // 15. Amounts below five stay as they are, so a small goal cannot become zero.
    static int Round(int amount) { return amount < 5 ? amount : (amount + 2) / 5 * 5; }
};

// "1 cage", "7 cages".
std::string Count(int amount, const std::string& one, const std::string& many) {
    return std::to_string(amount) + " " + (amount == 1 ? one : many);
}

// A level under construction. Targets wait here as "type,amount" or "type,amount,colour" texts, in
// the order they were added, until Finish writes them into the design.
class Builder {
  public:
    Builder(int number, int columns, int rows) : design(number, columns, rows) {}

    LevelDesign design;
    std::vector<std::string> targets;

    // True where a piece can lie. Other words, such as none_tile and pass_through_tile, give
    // false, so obstacles and markers keep off them.
    bool Storable(int i, int j) const {
        const auto& tile = design.tiles[Index(i, j)];
        return tile == "light_tile" || tile == "dark_tile";
    }
    // Nothing is checked here: i and j must lie on the board.
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(design.Cell(i, j)); }

    // Every cell a tile in a light/dark checker holding a random cookie, then the shape cut out.
    void Fill(Shape shape, std::mt19937& random) {
        const int rows = design.rows, columns = design.columns;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                design.tiles[Index(i, j)] = (i + j) % 2 == 0 ? "light_tile" : "dark_tile";
                design.items[Index(i, j)] = "random_item";
            }
        }
        // Ignores cells off the board, so the shapes need no edge tests of their own. The cookie
        // goes with the tile, or a piece would be left on a cell that cannot hold one.
        const auto cut = [&](int i, int j, const char* tile) {
            if (i < 0 || j < 0 || i >= rows || j >= columns) return;
            design.tiles[Index(i, j)] = tile;
            design.items[Index(i, j)] = "";
        };
        const int mid = columns / 2;
        switch (shape) {
            case Shape::RECT:
                break;
            case Shape::CUT_CORNERS: {
                // Size 1 takes the single corner cell, size 2 the three cells with a + b below 2,
                // at all four corners.
                const int size = 1 + static_cast<int>(random() % 2);
                for (int a = 0; a < size; ++a) {
                    for (int b = 0; a + b < size; ++b) {
                        cut(a, b, "none_tile");
                        cut(a, columns - 1 - b, "none_tile");
                        cut(rows - 1 - a, b, "none_tile");
                        cut(rows - 1 - a, columns - 1 - b, "none_tile");
                    }
                }
                break;
            }
            case Shape::HOLES: {
                // Two holes, each two cells high, one column in from either side. With 8 rows, r
                // is 3 and rows 3 and 4 are cut.
                const int r = rows / 2 - 1;
                cut(r, 1, "none_tile");
                cut(r + 1, 1, "none_tile");
                cut(r, columns - 2, "none_tile");
                cut(r + 1, columns - 2, "none_tile");
                break;
            }
            case Shape::PASS_GAP: {
                // Every other cell of the middle row, starting at column 1 and sparing the outer
                // columns: 8 columns give 1, 3 and 5.
                const int r = rows / 2;
                for (int j = 1; j < columns - 1; ++j) {
                    if (j % 2 == 1) cut(r, j, "pass_through_tile");
                }
                break;
            }
            // Three cells go at each top corner but just one at each bottom corner.
            case Shape::OCTAGON: {
                cut(0, 0, "none_tile");
                cut(0, columns - 1, "none_tile");
                cut(rows - 1, 0, "none_tile");
                cut(rows - 1, columns - 1, "none_tile");
                cut(0, 1, "none_tile");
                cut(1, 0, "none_tile");
                cut(0, columns - 2, "none_tile");
                cut(1, columns - 1, "none_tile");
                break;
            }
            case Shape::HOURGLASS: {
                // The two middle rows lose their outer cells; with 9 rows these are rows 3 and 4.
                for (int i = rows / 2 - 1; i <= rows / 2; ++i) {
                    cut(i, 0, "none_tile");
                    cut(i, columns - 1, "none_tile");
                }
                break;
            }
            case Shape::TOWERS: {
                // The middle column is cut below the middle row, which leaves two legs: with 9
                // rows, rows 5 to 8. Its top cell becomes a pass-through tile.
                for (int i = rows / 2 + 1; i < rows; ++i) cut(i, mid, "none_tile");
                cut(0, mid, "pass_through_tile");
                break;
            }
        }
    }

    // Cells for obstacles: storable, away from the top row so refills still enter, in
    // pseudo-random order.
    std::vector<std::pair<int, int>> FreeCells(std::mt19937& random, int firstRow) const {
        std::vector<std::pair<int, int>> cells;
        for (int i = firstRow; i < design.rows; ++i) {
            for (int j = 0; j < design.columns; ++j) {
                // An item other than a random cookie, or a cage, bars the cell, so features laid
                // one after another do not overwrite each other. Waffles lie in their own layer
                // and do not bar it.
                if (Storable(i, j) && design.items[Index(i, j)] == "random_item" &&
                    design.cages[Index(i, j)].empty()) {
                    cells.emplace_back(i, j);
                }
            }
        }
        // Shuffling the whole list lets callers take cells from the front: a random choice without
        // repeats.
        std::shuffle(cells.begin(), cells.end(), random);
        return cells;
    }

    // The third field is left out when the colour is negative. AddTarget(kCookie, 10, 3) gives
    // "2,10,3"; for collectibles the field carries the picture number instead.
    void AddTarget(int type, int amount, int color = -1) {
        targets.push_back(std::to_string(type) + "," + std::to_string(amount) +
                          (color >= 0 ? "," + std::to_string(color) : ""));
    }
};

// The board's central band of rows for waffles.
void AddWaffles(Builder& b, int number, const Tuning& tuning, std::mt19937& random,
                std::vector<std::string>& goals) {
    int layers = 0;
    const int maxLayers = tuning.overrides.waffleLayers.value_or(number < 22 ? 1 : (number < 50 ? 2 : 3));
    // With 8 rows the band runs from row 2 to row 7, the last.
    const int top = b.design.rows / 3, bottom = b.design.rows - 1;
    // The pattern's cells from the bottom up, as many as the amount asks.
    int pattern = 0;
    for (int i = top; i <= bottom; ++i)
        for (int j = 0; j < b.design.columns; ++j)
            pattern += b.Storable(i, j) &&
                       ((number % 3 == 0) ? (i + j) % 2 == 0 : (j >= 1 && j < b.design.columns - 1));
    // An amount below 100 leaves out cells at the start of the scan, which are the upper ones: of
    // 30 cells at 50 per cent the first 15 are skipped. Above 100 the count is capped at the
    // pattern, so nothing is skipped. The pattern counted above and inPattern below must stay the
    // same test, or this number no longer fits.
    int skipped = pattern - std::min(pattern, tuning.Scaled(pattern));
    for (int i = top; i <= bottom; ++i) {
        for (int j = 0; j < b.design.columns; ++j) {
            // Levels divisible by three take the light cells of the checker, the others every
            // column but the outer two.
            const bool inPattern =
                (number % 3 == 0) ? (i + j) % 2 == 0 : (j >= 1 && j < b.design.columns - 1);
            if (!b.Storable(i, j) || !inPattern) continue;
            if (skipped > 0) {
                --skipped;
                continue;
            }
            // Each waffle draws its own thickness, from 1 up to maxLayers.
            const int waffle = 1 + static_cast<int>(random() % static_cast<unsigned>(maxLayers));
            b.design.waffles[b.Index(i, j)] = "waffle_" + std::to_string(waffle);
            layers += waffle;
        }
    }
    // The target counts layers, not waffles: waffles of 1, 3 and 2 layers ask for 6.
    b.AddTarget(kWaffle, layers);
    goals.push_back("break all " + std::to_string(layers) + " waffle layers");
}

void AddCages(Builder& b, int number, const Tuning& tuning, std::mt19937& random,
              std::vector<std::string>& goals) {
    // Level 13 asks for 6 + 1 = 7 cages; at an amount of 50 the whole division leaves 3.
    const int count = tuning.Scaled(std::min(6 + number / 8, 16));
    auto cells = b.FreeCells(random, 1);
    int placed = 0;
    for (const auto& [i, j] : cells) {
        if (placed == count) break;
        b.design.cages[b.Index(i, j)] = "cage_1";
        ++placed;
    }
    // The number placed, not the number wanted: a board with too few free cells gets a smaller
    // target instead of one it cannot meet.
    b.AddTarget(kCage, placed);
    goals.push_back("break " + Count(placed, "cage", "cages"));
}

void AddMarshmallows(Builder& b, int number, const Tuning& tuning, std::mt19937& random,
                     std::vector<std::string>& goals) {
    // Level 16 lays 4 + 1 = 5 marshmallows, and the target is these plus 4 + 1 more, 10 in all.
    const int count = tuning.Scaled(std::min(4 + number / 12, 12));
    auto cells = b.FreeCells(random, 1);
    int placed = 0;
    for (const auto& [i, j] : cells) {
        if (placed == count) break;
        b.design.items[b.Index(i, j)] = "marshmallow";
        ++placed;
    }
    // More than lie on the board at the start, so some must fall in.
    int target = Tuning::Round(placed + tuning.Scaled(4 + number / 10));
    // Rounding can take off up to two and so swallow a small surplus: 11 placed and 1 more would
    // round to 10, which this lifts to 15.
    if (target <= placed) target += 5;
    b.design.Set("marshmallow_more_than_target", "2");
    b.AddTarget(kMarshmallow, target);
    goals.push_back("clear " + Count(target, "marshmallow", "marshmallows"));
}

void AddCollectibles(Builder& b, int number, const Tuning& tuning, std::mt19937& random,
                     std::vector<std::string>& goals) {
    const int rows = b.design.rows, columns = b.design.columns;
    // Comma-separated column numbers: those whose bottom cell is storable, and the odd ones whose
    // top cell is. Columns cut there by the shape are left out.
    std::string collect, generate;
    for (int j = 0; j < columns; ++j) {
        if (b.Storable(rows - 1, j)) collect += (collect.empty() ? "" : ",") + std::to_string(j);
        if (b.Storable(0, j) && j % 2 == 1) generate += (generate.empty() ? "" : ",") + std::to_string(j);
    }
    // 7 shares no factor with 20, so twenty levels in a row would each get a different picture.
    // Level 31 gives 217 % 20 + 1 = 18.
    const int kind = 1 + (number * 7) % 20;  // collectible picture 1 … 20
    const int amount = tuning.Scaled(std::min(2 + number / 20, 6));
    b.design.Set("collectible_collect_marker", collect);
    b.design.Set("collectible_generate_marker", generate);
    b.design.Set("collectible_max_on_board", number < 40 ? "1" : "2");
    // One collectible waits on the board from the start, in the top row.
    for (int j = static_cast<int>(random() % static_cast<unsigned>(columns)); j < columns; ++j) {
        if (b.Storable(0, j)) {
            // This replaces the random cookie. It cannot hit an obstacle, because the other
            // features ask FreeCells for row 1 or lower down.
            b.design.items[b.Index(0, j)] = "collectible_" + std::to_string(kind);
            break;
        }
    }
    b.AddTarget(kCollectible, amount, kind);
    goals.push_back("bring down " + Count(amount, "treat", "treats"));
}

void AddChocolate(Builder& b, int number, const Tuning& tuning, std::mt19937& random,
                  std::vector<std::string>& goals) {
    const int count = tuning.Scaled(std::min(4 + number / 15, 10));
    const int maxLayers = tuning.overrides.chocolateLayers.value_or(number < 60 ? 2 : 4);
    // Only the lower half is offered: with 8 rows, rows 4 to 7.
    auto cells = b.FreeCells(random, b.design.rows / 2);
    int hits = 0, placed = 0;
    for (const auto& [i, j] : cells) {
        if (placed == count) break;
        const int layers = 1 + static_cast<int>(random() % static_cast<unsigned>(maxLayers));
        b.design.items[b.Index(i, j)] = "chocolate_" + std::to_string(layers);
        // Each layer counts as one hit, so pieces of 2, 1 and 2 layers make a target of 5.
        hits += layers;
        ++placed;
    }
    b.AddTarget(kChocolate, hits);
    goals.push_back("melt all the chocolate");
}

// The flag list and weight list of the colours in `inPlay`, each in play with weight 10.
std::pair<std::string, std::string> FlagsAndWeights(const std::vector<int>& inPlay) {
    // The place in each list is the colour code, so the order of `inPlay` does not matter. Colours
    // 1 and 3 give "1,0,1,0,0,0" and "10,0,10,0,0,0".
    std::string flags, weights;
    for (int c = 1; c <= 6; ++c) {
        const bool on = std::find(inPlay.begin(), inPlay.end(), c) != inPlay.end();
        flags += std::string(c > 1 ? "," : "") + (on ? "1" : "0");
        weights += std::string(c > 1 ? "," : "") + (on ? "10" : "0");
    }
    return {flags, weights};
}

void AddGingerbread(Builder& b, const std::vector<int>& colors, int number, const Tuning& tuning,
                    std::mt19937& random, std::vector<std::string>& goals) {
    std::vector<int> inPlay;  // every other cookie colour climbs as gingerbread
    for (const int c : colors) {
        // Odd levels take the odd colour codes and even levels the even ones. Level 61 with
        // colours 2 to 6 gets 3 and 5.
        if ((c + number) % 2 == 0) inPlay.push_back(c);
    }
    // Keeps the lists from being all zeros when no colour has the level's parity. `colors` must
    // not be empty.
    if (inPlay.empty()) inPlay.push_back(colors.front());
    const auto [flags, weights] = FlagsAndWeights(inPlay);
    std::string markers;
    // Odd columns short of the last one, where the bottom cell is storable: at most 1, 3 and 5 on
    // a board of 8 columns.
    for (int j = 1; j < b.design.columns - 1; j += 2) {
        if (b.Storable(b.design.rows - 1, j)) markers += (markers.empty() ? "" : ",") + std::to_string(j);
    }
    b.design.Set("gingerbread", flags);
    b.design.Set("gingerbread_weight", weights);
    b.design.Set("gingerbread_max_on_board", "2");
    b.design.Set("gingerbread_generate_marker", markers);
    auto cells = b.FreeCells(random, b.design.rows - 2);
    // One piece starts in the two bottom rows, on the first shuffled cell, if earlier features
    // have left any free.
    if (!cells.empty()) b.design.items[b.Index(cells[0].first, cells[0].second)] = "generic_gingerbread";
    const int amount = tuning.Scaled(std::min(3 + number / 25, 6));
    b.AddTarget(kGingerbread, amount);
    goals.push_back("lift " + Count(amount, "gingerbread man", "gingerbread men") + " to the top");
}

void AddRockCandy(Builder& b, const std::vector<int>& colors, int number, const Tuning& tuning,
                  std::mt19937& random, std::vector<std::string>& goals) {
    const int count = tuning.Scaled(std::min(4 + number / 20, 9));
    auto cells = b.FreeCells(random, b.design.rows / 2);
    int placed = 0;
    for (const auto& [i, j] : cells) {
        if (placed == count) break;
        // The colours are dealt out in turn, but every third piece is generic and still uses up
        // its turn. With colours 1 to 5 the pieces go blue, green, generic, purple, red, generic.
        const int color = colors[static_cast<std::size_t>(placed) % colors.size()];
        b.design.items[b.Index(i, j)] = placed % 3 == 2 ? std::string("generic_rock_candy")
                                                        : std::string(kColorNames[color]) + "_rock_candy";
        ++placed;
    }
    b.AddTarget(kRockCandy, placed);
    goals.push_back("crack " + Count(placed, "rock candy", "rock candies"));
}

// The share of the cookie colours: the first `count` colours of a rotation that changes with
// the level, so every colour leads somewhere.
std::vector<int> ColorsInPlay(int number, int count) {
    std::vector<int> colors;
    // The codes stay distinct up to a count of 6. Level 10 with five colours yields 5, 6, 1, 2, 3,
    // which the sort turns into 1, 2, 3, 5, 6.
    for (int k = 0; k < count; ++k) colors.push_back((number + k) % 6 + 1);
    std::sort(colors.begin(), colors.end());
    return colors;
}

void SetCookies(LevelDesign& design, const std::vector<int>& colors) {
    const auto [flags, weights] = FlagsAndWeights(colors);
    design.Set("cookies", flags);
    design.Set("cookies_weight", weights);
}

// Star thresholds and the common keys; targets fill the four slots in order.
void Finish(Builder& b, int moves, const std::string& text, const LevelOverrides& overrides) {
    // Replaced before anything is derived from it, so default star scores follow an overridden
    // budget.
    moves = overrides.moves.value_or(moves);
    LevelDesign& design = b.design;
    const int number = design.number;
    design.Set("moves", std::to_string(moves));
    // All four slots are written, the unused ones as "0". Targets past the fourth would be
    // dropped.
    for (std::size_t n = 0; n < 4; ++n) {
        design.Set("target_" + std::to_string(n + 1), n < b.targets.size() ? b.targets[n] : "0");
    }
    // Roughly what a move scores (three to five pieces, cascades) grows with the boards.
    const int perMove = 120 + 2 * std::min(number, 100);
    // Rounds to the nearest hundred. The default stars are half, one and one and a half times the
    // expected score: level 10 with 17 moves has 140 a move, so 1190, 2380 and 3570 become 1200,
    // 2400 and 3600.
    const auto round = [](int score) { return (score + 50) / 100 * 100; };
    const std::array<int, 3> stars = overrides.stars.value_or(std::array<int, 3>{
        round(moves * perMove / 2), round(moves * perMove), round(moves * perMove * 3 / 2)});
    for (std::size_t n = 0; n < stars.size(); ++n)
        design.Set("score_" + std::to_string(n + 1) + "_star", std::to_string(stars[n]));
    // Cycles through 1 … 10: level 10 gives 10 and level 11 gives 1 again.
    design.Set("cake", std::to_string((number - 1) % 10 + 1));
    design.Set("target_text", text);
    // Keys in a fixed order keep the files easy to compare.
    std::stable_sort(design.properties.begin(), design.properties.end());
}

// A cookie-only target: collect two colours.
void AddCookieTargets(Builder& b, const std::vector<int>& colors, int number, int moves, const Tuning& tuning,
                      std::vector<std::string>& goals) {
    // Level 7 has colours 2 to 5 and 17 moves: 7 % 4 picks the last colour, red, and 17 × 24 / 20
    // makes 20 cookies of it.
    const int first = colors[static_cast<std::size_t>(number) % colors.size()];
    // About one piece of a colour in play per move with four colours, fewer with more colours.
    const int amount = tuning.Target(moves * 24 / (5 * static_cast<int>(colors.size())) + number / 10);
    b.AddTarget(kCookie, amount, first);
    goals.push_back("collect " + std::to_string(amount) + " " + kColorNames[first] + " cookies");
    // Even levels after 8 also ask for the next colour in the list, wrapping at its end, at two
    // thirds of the amount: 20 becomes 13, rounded to 15.
    if (number > 8 && number % 2 == 0) {
        const int second = colors[static_cast<std::size_t>(number + 1) % colors.size()];
        const int fewer = Tuning::Round(amount * 2 / 3);
        b.AddTarget(kCookie, fewer, second);
        goals.push_back("and " + std::to_string(fewer) + " " + kColorNames[second]);
    }
}

std::string Sentence(const std::vector<std::string>& goals) {
    std::string text;
    for (std::size_t n = 0; n < goals.size(); ++n) text += (n ? ", " : "") + goals[n];
    // toupper is undefined for negative values, hence the cast to unsigned char first. Without
    // goals the sentence is just ".".
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

// A hand-laid board: one character per cell. '.' a random cookie, b g o p r y a cookie of that
// colour, '#' no tile.
Builder FromRows(int number, const std::vector<std::string>& rows) {
    // The first row sets the width. There must be at least one row, and no row may be shorter than
    // the first.
    Builder b(number, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    // A letter's position is its colour code, with the blank holding place 0. A character not
    // found here, such as '.', becomes a random cookie.
    const std::string colorLetters = " bgopry";
    for (int i = 0; i < b.design.rows; ++i) {
        for (int j = 0; j < b.design.columns; ++j) {
            const char c = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const auto cell = b.Index(i, j);
            if (c == '#') {
                b.design.tiles[cell] = "none_tile";
                continue;
            }
            b.design.tiles[cell] = (i + j) % 2 == 0 ? "light_tile" : "dark_tile";
            const auto color = colorLetters.find(c);
            b.design.items[cell] =
                color != std::string::npos && color > 0 ? kColorNames[color] : "random_item";
        }
    }
    return b;
}

// The tutorial's levels. Fixed pieces close every line through a demonstrated swap, so no
// random piece can lengthen the runs it makes or start another (pemmora-levels validate).
LevelDesign Tutorial(int number, const LevelOverrides& overrides) {
    // Of the overrides only moves, amount and stars act on these levels; the colours are tied to
    // the pieces laid by hand.
    const Tuning tuning{overrides};
    // Cookies to collect, and special pieces to make, as the `amount` override scales them.
    const auto cookies = [&](int formula) { return tuning.Target(formula); };
    const auto specials = [&](int formula) { return tuning.Scaled(formula); };
    // Scales as the target does, so that text and target name the same number. Three at 50 per
    // cent gives "1 striped breaker".
    const auto made = [&](int formula, const std::string& one, const std::string& many) {
        return Count(specials(formula), one, many);
    };
    switch (number) {
        case 1: {  // swap one cookie down into a row of three
            // Swapping the b in row 0, column 5 with the r below it completes b b b in row 1,
            // columns 4 to 6. Rows and columns count from 0.
            Builder b = FromRows(1, {"....gbo..", "...obrbg.", "....gro..", ".........", ".........",
                                     ".........", "........."});
            SetCookies(b.design, {1, 2, 3, 5});
            b.AddTarget(kCookie, cookies(10), 1);
            Finish(b, 15, "Collect " + std::to_string(cookies(10)) + " blue cookies.", overrides);
            return b.design;
        }
        // First the r in row 1, column 3 trades places with the b below it for four b in columns 1
        // to 4; then the y in row 3, column 5 trades with the g above it for four g in columns 3
        // to 6.
        case 2: {  // a row of four gives a striped breaker
            // Step 1's row lies above step 2's, clear of the cells step 2 needs, so what
            // falls in after step 1 cannot break step 2.
            Builder b = FromRows(
                2, {".yrgg..", "gbbrbr.", ".gybygr", "..bggyg", "...rbrb", ".......", ".......", "......."});
            SetCookies(b.design, {1, 2, 5, 6});
            b.AddTarget(kColumnRow, specials(3));
            b.AddTarget(kCookie, cookies(15), 2);
            Finish(b, 18,
                   "Make " + made(3, "striped breaker", "striped breakers") + " and collect " +
                       std::to_string(cookies(15)) + " green cookies.",
                   overrides);
            return b.design;
        }
        case 3: {  // a row of three, then an L for a bomb breaker, then two more rows
            Builder b = FromRows(3, {"......g.", "gbg.pgop", "rrpboobg", "bgrogpr.", "ppbgrogr", "grobggbr",
                                     "bogprbgo", "pbrogpgb"});
            SetCookies(b.design, {1, 2, 3, 4, 5});
            b.AddTarget(kBomb, specials(2));
            Finish(b, 20, "Make " + made(2, "bomb breaker", "bomb breakers") + ".", overrides);
            return b.design;
        }
        case 4: {  // five in a line give the rainbow cookie
            // In column 1 the r in row 4 parts two pairs of b, and the b at its left completes the
            // five. Column 8 does the same with g around the y in row 5.
            Builder b = FromRows(4, {".........", ".o.......", "ybr.....o", "gby....rg", "brg....bg",
                                     "ybo...rgy", "rbg....og", ".y.....bg", "........r"});
            SetCookies(b.design, {1, 2, 3, 5, 6});
            b.AddTarget(kRainbow, specials(2));
            Finish(b, 22, "Make " + made(2, "rainbow cookie", "rainbow cookies") + ".", overrides);
            return b.design;
        }
        case 5: {  // a T of two runs gives the X breaker
            // Swapping the y in row 4, column 6 with the p at its right makes p p p along row 4,
            // columns 4 to 6, and down column 6, rows 3 to 5, with one shared cell.
            Builder b = FromRows(5, {".........", ".........", "......b..", "....grpg.", "...yppypr",
                                     "....gbpr.", "......g..", ".........", "........."});
            SetCookies(b.design, {1, 2, 4, 5, 6});
            b.AddTarget(kX, specials(2));
            Finish(b, 22, "Make " + made(2, "X breaker", "X breakers") + ".", overrides);
            return b.design;
        }
        default: {  // 6: two special pieces swapped together go off as one
            Builder b = FromRows(6, {".........", ".........", ".........", ".........", ".........",
                                     ".........", ".........", ".........", "........."});
            // The two breakers lie side by side so that a single swap brings them together.
            b.design.items[b.Index(5, 0)] = "blue_row_breaker";
            b.design.items[b.Index(5, 1)] = "green_column_breaker";
            SetCookies(b.design, {1, 2, 3, 5, 6});
            b.AddTarget(kCookie, cookies(20), 2);
            b.AddTarget(kColumnRow, specials(2));
            Finish(b, 22,
                   "Collect " + std::to_string(cookies(20)) + " green cookies and make " +
                       made(2, "striped breaker", "striped breakers") + ".",
                   overrides);
            return b.design;
        }
    }
}

Shape ShapeOf(int number, std::mt19937& random) {
    // Returns without a draw, so the engine stays untouched for these levels.
    if (number < 8) return Shape::RECT;
    static const Shape shapes[] = {Shape::RECT,    Shape::CUT_CORNERS, Shape::HOLES, Shape::PASS_GAP,
                                   Shape::OCTAGON, Shape::HOURGLASS,   Shape::TOWERS};
    return shapes[random() % std::size(shapes)];
}

bool IsIntroduction(int number) {
    return std::any_of(kIntroduction.begin(), kIntroduction.end(),
                       [&](const auto& entry) { return entry.second == number; });
}

std::set<Feature> FeaturesOf(int number, std::mt19937& random) {
    // Introduction levels and the booster levels below return before any draw.
    for (const auto& [feature, level] : kIntroduction) {
        if (level == number) return {feature};  // a new obstacle first appears alone
    }
    // The levels that introduce an in-game booster keep the board plain, so the booster is
    // the one new thing.
    if (number == 7 || number == 12 || number == 15 || number == 18 || number == 25) return {};
    // Filled in the order of introduction, so the last entry is the newest.
    std::vector<Feature> known;
    for (const auto& [feature, level] : kIntroduction) {
        if (level < number) known.push_back(feature);
    }
    std::set<Feature> chosen;
    if (known.empty()) return chosen;
    // Of the ten rolls, two give no feature, five give one and three give two; below level 20
    // those three give one as well.
    const unsigned roll = random() % 10;
    // Two are asked for only from level 20 on, when three features are already known. The loop
    // below redraws duplicates until the set is full, so it needs at least as many known features
    // as the count.
    const int count = roll < 2 ? 0 : (roll < 7 || number < 20 ? 1 : 2);
    // Favour the newest feature for a few levels after its introduction.
    const Feature newest = known.back();
    // Collectibles arrive on level 31, so levels 32 to 35 include them whenever they have a
    // feature at all.
    if (count > 0 && number - kIntroduction.at(newest) <= 4) chosen.insert(newest);
    while (static_cast<int>(chosen.size()) < count) chosen.insert(known[random() % known.size()]);
    return chosen;
}

LevelDesign Generated(int number, const LevelOverrides& overrides) {
    const Tuning tuning{overrides};
    // The seed depends on the number alone, and size, shape and features are drawn without looking
    // at the overrides, so tuning a level keeps its board and its features.
    std::mt19937 random(static_cast<unsigned>(number) * 7919u + 17u);
    // Boards are 8 × 8 up to level 13, without a draw; after that each side is 7, 8 or 9, columns
    // drawn before rows.
    const int columns = number < 14 ? 8 : 7 + static_cast<int>(random() % 3);
    const int rows = number < 14 ? 8 : 7 + static_cast<int>(random() % 3);
    Builder b(number, columns, rows);
    b.Fill(ShapeOf(number, random), random);
    // By default four colours up to level 8 and five after that. From level 70 on there are six,
    // except on levels divisible by four: 70 and 71 have six, 72 has five.
    const int colorCount = overrides.colors.value_or(
        number <= 8 ? 4 : (number <= 40 ? 5 : (number >= 70 && number % 4 != 0 ? 6 : 5)));
    const auto colors = ColorsInPlay(number, colorCount);
    SetCookies(b.design, colors);

    const auto features = FeaturesOf(number, random);
    // Level 46 brings in chocolate with five colours and gets 16 + 7 + 2 = 25 moves. A sixth
    // colour adds three.
    int moves = 16 + number / 6 + 2 * static_cast<int>(features.size()) + (colorCount == 6 ? 3 : 0);
    std::vector<std::string> goals;
    // The set iterates in enum order, however the features were drawn, and each one sees the cells
    // its predecessors have taken.
    for (const Feature feature : features) {
        switch (feature) {
            case Feature::WAFFLE:
                AddWaffles(b, number, tuning, random, goals);
                break;
            case Feature::CAGE:
                AddCages(b, number, tuning, random, goals);
                break;
            case Feature::MARSHMALLOW:
                AddMarshmallows(b, number, tuning, random, goals);
                break;
            case Feature::COLLECTIBLE:
                AddCollectibles(b, number, tuning, random, goals);
                break;
            case Feature::CHOCOLATE:
                AddChocolate(b, number, tuning, random, goals);
                break;
            case Feature::GINGERBREAD:
                AddGingerbread(b, colors, number, tuning, random, goals);
                break;
            case Feature::ROCK_CANDY:
                AddRockCandy(b, colors, number, tuning, random, goals);
                break;
        }
    }
    if (features.empty()) {
        AddCookieTargets(b, colors, number, moves, tuning, goals);
        if (number % 5 == 0) {  // now and then a special-piece goal beside the cookies
            static const std::pair<int, const char*> specials[] = {{kColumnRow, "make 3 striped breakers"},
                                                                   {kBomb, "make 3 bomb breakers"},
                                                                   {kX, "make 3 X breakers"},
                                                                   {kRainbow, "make 1 rainbow cookie"}};
            // Level 15 gives 3 % 4 = 3, the rainbow cookie, and level 25 gives 5 % 4 = 1, the bomb
            // breakers. These amounts are written into the texts, so the `amount` override does
            // not scale them; a change must be made in both places.
            const auto& [special, goal] = specials[(number / 5) % 4];
            b.AddTarget(special, special == kRainbow ? 1 : 3);
            goals.push_back(goal);
        }
    } else if (b.targets.size() < 2 && number > 20 && !IsIntroduction(number)) {
        // A lone obstacle goal past level 20 gets a cookie goal beside it, at about one cookie a
        // move. Level 22 with one feature has 16 + 3 + 2 = 21 moves, which round to 20 cookies.
        const int color = colors[static_cast<std::size_t>(number) % colors.size()];
        const int amount = tuning.Target(moves);
        b.AddTarget(kCookie, amount, color);
        goals.push_back("collect " + std::to_string(amount) + " " + kColorNames[color] + " cookies");
    }
    // Limits only the formula: Finish applies a moves override afterwards, unclamped.
    moves = std::clamp(moves, 15, 40);
    Finish(b, moves, Sentence(goals), overrides);
    return b.design;
}

// The test level: one of everything on a small board.
LevelDesign TestLevel() {
    Builder b = FromRows(kTestLevel, {"........", "........", "........", "........", "........", "........",
                                      "........", "........"});
    b.design.tiles[b.Index(3, 0)] = "pass_through_tile";
    // FromRows has put a random cookie here, so the item must be cleared along with the change of
    // tile.
    b.design.items[b.Index(3, 0)] = "";
    b.design.tiles[b.Index(7, 0)] = "none_tile";
    b.design.items[b.Index(7, 0)] = "";
    const std::pair<std::pair<int, int>, const char*> pieces[] = {
        {{2, 2}, "rainbow"},
        {{2, 4}, "red_bomb_breaker"},
        {{2, 6}, "yellow_x_breaker"},
        {{4, 1}, "marshmallow"},
        {{5, 2}, "chocolate_2"},
        {{5, 5}, "blue_rock_candy"},
        {{6, 3}, "generic_rock_candy"},
        {{6, 6}, "generic_gingerbread"},
        {{0, 3}, "collectible_1"},
    };
    for (const auto& [cell, word] : pieces) b.design.items[b.Index(cell.first, cell.second)] = word;
    // Columns 2 to 5 get 3, 1, 2 and 3 layers, nine in all; the waffle target below asks for six.
    for (int j = 2; j < 6; ++j) b.design.waffles[b.Index(7, j)] = "waffle_" + std::to_string(j % 3 + 1);
    b.design.cages[b.Index(4, 4)] = "cage_1";
    SetCookies(b.design, {1, 2, 3, 4, 5});
    b.design.Set("gingerbread", "0,1,0,0,1,0");
    b.design.Set("gingerbread_weight", "0,10,0,0,10,0");
    b.design.Set("gingerbread_max_on_board", "1");
    b.design.Set("gingerbread_generate_marker", "3,5");
    b.design.Set("collectible_collect_marker", "2,3,4,5");
    b.design.Set("collectible_generate_marker", "3");
    b.design.Set("collectible_max_on_board", "1");
    b.design.Set("marshmallow_more_than_target", "1");
    // Four targets, as many as Finish has slots for.
    b.AddTarget(kCookie, 10, 3);
    b.AddTarget(kCollectible, 2, 1);
    b.AddTarget(kWaffle, 6);
    b.AddTarget(kGingerbread, 2);
    // Empty overrides, so the test level keeps its 30 moves and the default star scores.
    Finish(b, 30, "Test level: a bit of everything.", {});
    return b.design;
}

}  // namespace

LevelDesign DesignLevel(int number, const LevelOverrides& overrides) {
    // Tested first, so the test level gets its own board whatever its number is. The overrides are
    // not passed on.
    if (number == kTestLevel) return TestLevel();
    if (number <= 6) return Tutorial(number, overrides);
    return Generated(number, overrides);
}

// Reads numbers parted by blanks or line ends; '#' starts a comment, so "12 15 # by hand" gives 12
// and 15. Repeats collapse in the set, and a file that cannot be opened gives an empty one.
std::set<int> ReadHandmadeList(const std::filesystem::path& file) {
    std::set<int> numbers;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        for (int number = 0; words >> number;) numbers.insert(number);
    }
    return numbers;
}

// Level n stands at index n - 1, and the test level comes last.
std::vector<LevelDesign> DesignPack(const PackOverrides& overrides) {
    std::vector<LevelDesign> pack;
    for (int n = 1; n <= kLastLevel; ++n) {
        const auto found = overrides.find(n);
        // The temporary overrides last until DesignLevel returns, which is as long as the
        // reference in Tuning needs them.
        pack.push_back(DesignLevel(n, found == overrides.end() ? LevelOverrides{} : found->second));
    }
    pack.push_back(DesignLevel(kTestLevel));
    return pack;
}

}  // namespace levels
