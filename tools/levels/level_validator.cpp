/*
 * Checks level descriptions for goals that cannot be met, markers off the board, runs standing at
 * the start and tutorial steps that do not fit the board, and words the findings as text lines.
 * ValidateFile reads and parses a file, takes the level number from its name and calls
 * ValidateLevel, which runs the four checks of one Checker in turn. The checks append to a shared
 * list and do not depend on each other's outcome. The tutorial check goes furthest: it plays the
 * demonstrated swaps on a grid of the pieces known so far.
 */
#include "level_validator.h"

#include "board/item_rules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace levels {
namespace {

using board::ITEM_TYPE;
using board::ItemRules;
using board::TARGET_TYPE;

// One target slot of the level, gathered from its separate fields so that the slots can be looped
// over; the slot number counts from 1 and serves the messages.
struct Target {
    int slot;
    TARGET_TYPE type;
    int amount;
    int color;
};

// Unused slots are included with type NONE, so callers have to skip them.
std::vector<Target> TargetsOf(const board::LevelLoader& l) {
    return {{1, l.target1Type, l.target1Amount, l.target1Color},
            {2, l.target2Type, l.target2Amount, l.target2Color},
            {3, l.target3Type, l.target3Amount, l.target3Color},
            {4, l.target4Type, l.target4Amount, l.target4Color}};
}

// Holds the level by reference, so the level must outlive the checker. Cells are numbered row by
// row from the top left: cell = row * columns + column.
class Checker {
  public:
    explicit Checker(const board::LevelLoader& level) : l(level), cells(l.column * l.row) {}

    std::vector<Problem> problems;

    // A cell of -1 marks a problem of the whole level; ValidateFile then leaves out the cell
    // prefix.
    void Report(int cell, std::string message) { problems.push_back({cell, std::move(message)}); }

    // Indexes the tile layer unchecked, so callers must make sure that 0 <= cell < cells first.
    bool Storable(int cell) const {
        const auto tile = l.tileLayerData[static_cast<std::size_t>(cell)];
        return tile == board::TILE_TYPE::LIGHT_TILE || tile == board::TILE_TYPE::DARD_TILE;
    }
    // The piece a cell starts with; NONE on cells that hold no piece.
    ITEM_TYPE Piece(int cell) const {
        // A piece the file lists on any other tile is ignored, which keeps it out of the counts
        // and run checks below.
        return Storable(cell) ? l.itemLayerData[static_cast<std::size_t>(cell)] : ITEM_TYPE::NONE;
    }
    // The predicate also sees NONE for cells without a piece, so it has to answer false for NONE
    // or the gaps would be counted.
    int Count(bool (*predicate)(ITEM_TYPE)) const {
        int count = 0;
        for (int c = 0; c < cells; ++c) count += predicate(Piece(c)) ? 1 : 0;
        return count;
    }

    void Basics() {
        bool anyStorable = false;
        for (int c = 0; c < cells; ++c) anyStorable |= Storable(c);
        if (!anyStorable) Report(-1, "no cell can hold a piece");
        // Equal neighbours pass: 100, 100, 200 is accepted, while 0, 100, 200 and 100, 300, 200
        // are reported.
        if (!(0 < l.score1Star && l.score1Star <= l.score2Star && l.score2Star <= l.score3Star)) {
            Report(-1, "star thresholds must be positive and rising");
        }
        if (l.cake < 1 || l.cake > 10)
            Report(-1, "cake picture " + std::to_string(l.cake) + " is outside 1 … 10");
        // Shared by the three lists that name columns; the node markers further down name cells
        // and are therefore held against the cell count instead.
        const auto columnsInRange = [&](const std::vector<int>& markers, const std::string& key) {
            for (const int m : markers) {
                if (m < 0 || m >= l.column)
                    Report(-1, key + " names column " + std::to_string(m) + ", off the board");
            }
        };
        columnsInRange(l.gingerbreadMarkers, "gingerbread_generate_marker");
        columnsInRange(l.collectibleCollectColumnMarkers, "collectible_collect_marker");
        columnsInRange(l.collectibleGenerateMarkers, "collectible_generate_marker");
        for (const int m : l.collectibleCollectNodeMarkers) {
            if (m < 0 || m >= cells)
                Report(-1,
                       "collectible_collect_node_marker names cell " + std::to_string(m) + ", off the board");
        }
    }

    void Targets() {
        // Sums the amounts per type over the slots, because slots of one type draw on the same
        // supply: two waffle slots of 10 and 15 need 25 layers. Cookies and collectibles stay out,
        // as they are judged slot by slot.
        std::map<TARGET_TYPE, int> wanted;
        bool any = false;
        for (const auto& t : TargetsOf(l)) {
            if (t.type == TARGET_TYPE::NONE) continue;
            any = true;
            const std::string slot = "target " + std::to_string(t.slot);
            if (t.amount <= 0) Report(-1, slot + " asks for no amount");
            if (t.type == TARGET_TYPE::COOKIE) {
                if (std::find(l.usingColors.begin(), l.usingColors.end(), t.color) == l.usingColors.end()) {
                    Report(-1, slot + " wants cookies of colour " + std::to_string(t.color) +
                                   ", which is not in play");
                }
            } else if (t.type == TARGET_TYPE::COLLECTIBLE) {
                Collectible(t, slot);
            } else {
                wanted[t.type] += t.amount;
            }
        }
        if (!any) Report(-1, "the level has no target");

        // Tests contains first, since operator[] would otherwise add an entry of zero for a type
        // that no slot asks for.
        const auto atMost = [&](TARGET_TYPE type, int available, const std::string& what) {
            if (wanted.contains(type) && wanted[type] > available) {
                Report(-1, "the targets want " + std::to_string(wanted[type]) + " " + what +
                               ", the board holds " + std::to_string(available));
            }
        };
        int waffleLayers = 0, cages = 0, chocolateHits = 0;
        for (int c = 0; c < cells; ++c) {
            if (!Storable(c)) continue;
            // The enumerator's value is used as the number of layers, so the order of WAFFLE_TYPE
            // matters here.
            waffleLayers += static_cast<int>(l.waffleLayerData[static_cast<std::size_t>(c)]);
            cages += l.cageLayerData[static_cast<std::size_t>(c)] == board::CAGE_TYPE::CAGE_1 ? 1 : 0;
            if (ItemRules::IsChocolate(Piece(c))) {
                // Four layers or fewer break one at a time; five and six go in one hit.
                const int layers =
                    static_cast<int>(Piece(c)) - static_cast<int>(ITEM_TYPE::CHOCOLATE_1_LAYER) + 1;
                // The layer count relies on consecutive chocolate enumerators. A piece of three
                // layers adds 3 to the supply, one of six adds only 1.
                chocolateHits += layers <= 4 ? layers : 1;
            }
        }
        atMost(TARGET_TYPE::WAFFLE, waffleLayers, "waffle layers");
        atMost(TARGET_TYPE::CAGE, cages, "cages");
        atMost(TARGET_TYPE::CHOCOLATE, chocolateHits, "chocolate hits");
        atMost(TARGET_TYPE::ROCK_CANDY, Count([](ITEM_TYPE t) {
                   return ItemRules::IsRockCandy(t) || t == ITEM_TYPE::ROCK_CANDY_RANDOM;
               }),
               "rock candies");
        // The pieces on the board limit this target only when no marshmallows are generated during
        // play; otherwise the supply is open.
        if (l.marshmallowMoreThanTarget <= 0) {
            atMost(TARGET_TYPE::MARSHMALLOW, Count(ItemRules::IsMarshmallow),
                   "marshmallows (none are generated)");
        }
        if (wanted.contains(TARGET_TYPE::GINGERBREAD)) {
            const int onBoard = Count([](ITEM_TYPE t) {
                return ItemRules::IsGingerbread(t) || t == ITEM_TYPE::GINGERBREAD_RANDOM;
            });
            // Generation needs a marker, a colour and a positive maximum together. If one is
            // absent, only the gingerbreads present at the start, random ones included, can meet
            // the target.
            const bool generated =
                !l.gingerbreadMarkers.empty() && !l.usingGingerbreads.empty() && l.maxGingerbread > 0;
            if (!generated && wanted[TARGET_TYPE::GINGERBREAD] > onBoard) {
                Report(-1,
                       "the gingerbread target needs gingerbread colours, generate markers and a maximum on "
                       "board");
            }
        }
    }

    // A collectible target needs a cell that collects and enough pieces, either on the board
    // already or able to enter it. A kind out of range ends the check early, because the piece
    // type below is computed from it.
    void Collectible(const Target& t, const std::string& slot) {
        if (t.color < 1 || t.color > 20) {
            Report(-1, slot + " names collectible " + std::to_string(t.color) + ", not one of 1 … 20");
            return;
        }
        bool collecting = false;
        for (const int c : l.collectibleCollectColumnMarkers) {
            // The range test comes first and short-circuits, so a marker already reported by
            // Basics never reaches the unchecked tile lookup. The cell tested is the column's
            // lowest one: on 9 by 9, column 4 gives cell 8 * 9 + 4 = 76.
            collecting |= c >= 0 && c < l.column && Storable((l.row - 1) * l.column + c);
        }
        for (const int c : l.collectibleCollectNodeMarkers) collecting |= c >= 0 && c < cells;
        if (!collecting) Report(-1, slot + " wants collectibles but no cell collects them");

        // Relies on consecutive enumerators: number 1 is COLLECTIBLE_1 itself, number 3 lies two
        // further on.
        const ITEM_TYPE kind =
            static_cast<ITEM_TYPE>(static_cast<int>(ITEM_TYPE::COLLECTIBLE_1) + t.color - 1);
        int onBoard = 0;
        for (int c = 0; c < cells; ++c) onBoard += Piece(c) == kind ? 1 : 0;
        bool enters = false;
        for (int j = 0; j < l.column; ++j) {
            // An empty marker list means that every column may let collectibles in, not that none
            // does.
            const bool marked =
                l.collectibleGenerateMarkers.empty() ||
                std::find(l.collectibleGenerateMarkers.begin(), l.collectibleGenerateMarkers.end(), j) !=
                    l.collectibleGenerateMarkers.end();
            // In the top row the column number is also the cell number, so j can be passed as it
            // is.
            enters |= marked && Storable(j);  // collectibles enter through the top row
        }
        // Pieces that can enter lift the limit altogether; their number is not compared with the
        // amount.
        if (t.amount > onBoard && !(enters && l.collectibleMaxOnBoard > 0)) {
            Report(-1, slot + " wants " + std::to_string(t.amount) + " of collectible " +
                           std::to_string(t.color) + " but only " + std::to_string(onBoard) +
                           " can ever be on the board");
        }
    }

    // Runs of three that the start-up recolouring cannot break: every piece in the line is
    // placed by the file (not "random_item") and their colours agree; a random gingerbread
    // may take any colour.
    void FixedRuns() {
        // Gives 0 for a random gingerbread, which acts as a wild card. Plain random items are not
        // fixed, and one of them in a line is enough to let the line pass.
        const auto colorOf = [&](int cell) -> std::optional<int> {  // nullopt: no fixed matchable piece
            const ITEM_TYPE t = Piece(cell);
            if (t == ITEM_TYPE::GINGERBREAD_RANDOM) return 0;
            if (!ItemRules::Matchable(t)) return std::nullopt;
            return ItemRules::ColorOf(t);
        };
        const auto check = [&](int a, int b, int c) {
            const auto ca = colorOf(a), cb = colorOf(b), cc = colorOf(c);
            if (!ca || !cb || !cc) return;
            std::set<int> colors;
            for (const int k : {*ca, *cb, *cc}) {
                if (k != 0) colors.insert(k);
            }
            // Only real colours enter the set, so one or none left means the three can agree.
            // Colours 2, 0, 2 leave {2} and are reported; 2, 0, 3 leave two colours and pass.
            if (colors.size() <= 1) {
                Report(a, "cells " + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) +
                              " form a run of three at start that recolouring cannot remove");
            }
        };
        for (int i = 0; i < l.row; ++i) {
            for (int j = 0; j < l.column; ++j) {
                const int c = i * l.column + j;
                // Each cell starts one triple to the right and one downwards, so no line is tested
                // twice. A run of four in cells 0 to 3 is reported as 0, 1, 2 and again as 1, 2,
                // 3.
                if (j + 2 < l.column) check(c, c + 1, c + 2);
                if (i + 2 < l.row) check(c, c + l.column, c + 2 * l.column);
            }
        }
    }

    // The steps of the level's tutorial: what each lights is on the board, and each swap,
    // played in order on the pieces the file fixes, makes what the step says and clears only
    // cells the step lights. Cells cleared by a step, and every cell above them, are unknown
    // for the later steps.
    void TutorialSteps(int number, const board::TutorialSteps& steps) {
        // An empty entry means that nothing can be relied on there: a random piece, no piece, or a
        // cell changed by an earlier step.
        Known known(static_cast<std::size_t>(cells));
        for (int c = 0; c < cells; ++c) {
            const ITEM_TYPE t = Piece(c);
            if (t != ITEM_TYPE::NONE && t != ITEM_TYPE::COOKIE_RAMDOM && t != ITEM_TYPE::GINGERBREAD_RANDOM &&
                t != ITEM_TYPE::ROCK_CANDY_RANDOM) {
                known[static_cast<std::size_t>(c)] = t;
            }
        }
        std::set<board::TutorialResult> made;  // by the steps so far
        std::vector<bool> refilled(static_cast<std::size_t>(cells));  // by pieces an earlier step let fall
        for (const board::TutorialStep& shown : steps.OfLevel(number)) {
            const std::string step = "tutorial step " + std::to_string(shown.step);
            for (const int c : shown.highlight) {
                // The bound is tested before Storable, which would otherwise read past the tile
                // layer.
                if (c >= cells)
                    Report(c, step + ": highlights cell " + std::to_string(c) + ", beyond the board");
                else if (!Storable(c))
                    Report(c, step + ": highlights cell " + std::to_string(c) + ", which holds no piece");
            }
            if (shown.shows != board::TutorialPieces::NONE && !Shows(shown.shows, made))
                Report(-1, step + ": shows pieces that are neither on the board at start nor made by an earlier step");
            if (!shown.swap) continue;
            const int a = shown.swap->firstCell, b = shown.swap->secondCell;
            // The second cell must lie directly right of the first or directly below it. The row
            // comparison stops wrapping: with 9 columns, cells 8 and 9 follow each other but lie
            // in different rows.
            const bool neighbours = b == a + l.column || (b == a + 1 && a / l.column == b / l.column);
            if (b >= cells || !neighbours) {
                Report(a, step + ": cells " + std::to_string(a) + " and " + std::to_string(b) +
                              " are not neighbours on a board of " + std::to_string(l.column) + " columns");
                // Ends the whole tutorial check, not just this step: the later steps build on the
                // board this swap would have left.
                return;
            }
            // References into the grid, so the swap below changes the grid itself. They stay valid
            // because the grid is never resized.
            auto& pa = known[static_cast<std::size_t>(a)];
            auto& pb = known[static_cast<std::size_t>(b)];
            // An unknown piece fails as well, since its match could not be foretold; so does a
            // piece in a cage.
            const auto movable = [&](int c, const std::optional<ITEM_TYPE>& p) {
                return p && ItemRules::Movable(*p) &&
                       l.cageLayerData[static_cast<std::size_t>(c)] == board::CAGE_TYPE::NONE;
            };
            if (!movable(a, pa) || !movable(b, pb)) {
                Report(a, step + ": cells " + std::to_string(a) + " and " + std::to_string(b) +
                              " need fixed, movable pieces for the demonstrated swap");
                return;
            }
            const auto lit = [&](int c) {
                return std::find(shown.highlight.begin(), shown.highlight.end(), c) != shown.highlight.end();
            };
            if (!shown.highlight.empty() && (!lit(a) || !lit(b)))
                Report(a, step + ": the swapped cells " + std::to_string(a) + " and " + std::to_string(b) +
                              " must be lit");
            const auto special = [](ITEM_TYPE t) {
                return ItemRules::IsBreaker(t) || t == ITEM_TYPE::COOKIE_RAINBOW;
            };
            // A rainbow combines with any movable piece, other special pieces only with each
            // other. This comes before the match search because a combination needs no run of
            // three.
            if ((special(*pa) && special(*pb)) || *pa == ITEM_TYPE::COOKIE_RAINBOW ||
                *pb == ITEM_TYPE::COOKIE_RAINBOW) {
                Promise(a, step, board::TutorialResult::COMBINATION, shown.makes);
                made.insert(board::TutorialResult::COMBINATION);
                // No later step sets an entry again, so a further swap on this level would fail
                // the movable test above. A combination can therefore only be the last swap shown.
                std::fill(known.begin(), known.end(), std::nullopt);  // the combination sweeps the board
                std::fill(refilled.begin(), refilled.end(), true);
                continue;
            }
            // Everything from here on reads the grid as it stands after the swap, with the two
            // pieces in their new cells.
            std::swap(pa, pb);
            std::set<int> cleared;
            // Either moved piece can complete a run, so both cells are searched. The set merges
            // cells shared by crossing runs.
            for (const int c : {a, b}) {
                for (const auto& run : RunsThrough(known, c)) cleared.insert(run.begin(), run.end());
            }
            if (cleared.empty()) {
                Report(a, step + ": swapping cells " + std::to_string(a) + " and " + std::to_string(b) +
                              " makes no match");
                return;
            }
            // Has to be worked out before the cleared cells are forgotten at the end of the step,
            // as it measures the runs in the grid.
            const board::TutorialResult result = SwapResult(known, a, b, cleared);
            Promise(a, step, result, shown.makes);
            // A random piece at the end of a line through the swap could lengthen a run or start
            // another: the swap would make more. (What an earlier step let fall is left to chance:
            // no layout can fix it.)
            std::set<int> open, lines = cleared;
            // One swapped cell may lie outside the cleared runs, yet its piece has a new
            // neighbourhood too and could match a random piece there.
            lines.insert({a, b});
            // Looks past both ends of the row line and the column line of each of these cells.
            // With a row run in cells 3, 4, 5 and a random piece in cell 6, the swap could give
            // four in a row and so a striped cookie. The set keeps a cell that ends several lines
            // from being reported twice.
            for (const int c : lines)
                for (const bool alongRow : {true, false})
                    for (const int end : LineEnds(known, c, alongRow))
                        if (Storable(end) && !known[static_cast<std::size_t>(end)] &&
                            !refilled[static_cast<std::size_t>(end)])
                            open.insert(end);
            for (const int c : open)
                Report(c, step + ": cell " + std::to_string(c) +
                              " beside the demonstrated swap may take any colour, so the swap may make more than "
                              "the step says; give it a fixed piece");
            made.insert(result);
            for (const int c : cleared)
                if (!shown.highlight.empty() && !lit(c))
                    Report(c, step + ": the match clears cell " + std::to_string(c) + ", which the step leaves dark");
            for (const int c : cleared) {
                // Walks from the cleared cell up to the top row, since everything above it falls.
                // With 9 columns, clearing cell 22 forgets cells 22, 13 and 4.
                for (int i = c / l.column; i >= 0; --i) {
                    const auto above = static_cast<std::size_t>(i * l.column + c % l.column);
                    known[above].reset();
                    refilled[above] = true;
                }
            }
        }
    }

  private:
    using Known = std::vector<std::optional<ITEM_TYPE>>;

    static const char* Named(board::TutorialResult result) {
        switch (result) {
            case board::TutorialResult::NONE: return "nothing";
            case board::TutorialResult::MATCH: return "a plain match";
            case board::TutorialResult::STRIPED: return "a striped cookie";
            case board::TutorialResult::BOMB: return "a bomb cookie";
            case board::TutorialResult::X_BREAKER: return "an X cookie";
            case board::TutorialResult::RAINBOW: return "a rainbow cookie";
            case board::TutorialResult::COMBINATION: return "a combination";
        }
        return "?";
    }

    // A step that promises NONE accepts whatever the swap makes. A mismatch is only reported; the
    // steps go on with the actual result.
    void Promise(int cell, const std::string& step, board::TutorialResult result, board::TutorialResult promised) {
        if (promised != board::TutorialResult::NONE && result != promised)
            Report(cell, step + ": the swap makes " + Named(result) + ", the step promises " + Named(promised));
    }

    // Pieces a step shows: on the board at start, or the special pieces an earlier step made.
    bool Shows(board::TutorialPieces kind, const std::set<board::TutorialResult>& made) const {
        // For these two kinds the starting board is not consulted: an earlier swap must have made
        // the piece. The other kinds are looked up cell by cell in the starting layers, not in the
        // grid the steps have changed.
        if (kind == board::TutorialPieces::RAINBOW) return made.contains(board::TutorialResult::RAINBOW);
        if (kind == board::TutorialPieces::X_BREAKER) return made.contains(board::TutorialResult::X_BREAKER);
        for (int c = 0; c < cells; ++c) {
            if (!Storable(c)) continue;
            const auto at = static_cast<std::size_t>(c);
            if (board::CellShows(kind, Piece(c), l.waffleLayerData[at] != board::WAFFLE_TYPE::NONE,
                                 l.cageLayerData[at] != board::CAGE_TYPE::NONE))
                return true;
        }
        return false;
    }

    // Returns 0 off the board, for an unknown piece and for one that cannot be matched. The line
    // walks below depend on this: they need no bounds test of their own, because 0 never equals
    // the colour they follow.
    int ColorAt(const Known& known, int i, int j) const {
        if (i < 0 || j < 0 || i >= l.row || j >= l.column) return 0;
        const auto& p = known[static_cast<std::size_t>(i * l.column + j)];
        return p && ItemRules::Matchable(*p) ? ItemRules::ColorOf(*p) : 0;
    }

    // The length of the line of one colour through the cell, along a row or a column.
    int LineLength(const Known& known, int cell, bool alongRow) const {
        // The cell itself counts once, so a lone matchable piece has length 1, and a cell without
        // one has 0. Two equal neighbours on the left and one on the right give 4.
        const int i = cell / l.column, j = cell % l.column, color = ColorAt(known, i, j);
        if (color == 0) return 0;
        const int di = alongRow ? 0 : 1, dj = alongRow ? 1 : 0;
        int length = 1;
        for (int k = 1; ColorAt(known, i - k * di, j - k * dj) == color; ++k) ++length;
        for (int k = 1; ColorAt(known, i + k * di, j + k * dj) == color; ++k) ++length;
        return length;
    }

    // The cells just past both ends of the line of one colour through the cell (none past an
    // edge of the board; the cell's own neighbours when it holds no matchable piece).
    std::vector<int> LineEnds(const Known& known, int cell, bool alongRow) const {
        const int i = cell / l.column, j = cell % l.column, color = ColorAt(known, i, j);
        const int di = alongRow ? 0 : 1, dj = alongRow ? 1 : 0;
        std::vector<int> ends;
        // Walks each way until the colour changes; k then points at the first cell that does not
        // belong. For a line in columns 0 to 2 the left end falls off the board and is dropped,
        // the right end is column 3.
        for (const int sign : {-1, 1}) {
            int k = 1;
            while (color != 0 && ColorAt(known, i + sign * k * di, j + sign * k * dj) == color) ++k;
            const int ei = i + sign * k * di, ej = j + sign * k * dj;
            if (ei >= 0 && ej >= 0 && ei < l.row && ej < l.column) ends.push_back(ei * l.column + ej);
        }
        return ends;
    }

    // What the swap of the pieces now in cells a and b makes: a run of four through a moved
    // piece a striped cookie and of five a rainbow (the run the cell reports: its row run if
    // that is long enough, else its column run); else runs that meet an X cookie where the
    // meeting cell lies inside its column run, or at one end of it inside its row run, away
    // from the top and bottom rows, and a bomb cookie elsewhere; else a plain match.
    board::TutorialResult SwapResult(const Known& known, int a, int b, const std::set<int>& cleared) const {
        // A row run of three hides a longer column run: row 3 and column 4 report 3, so no striped
        // cookie results and the crossing is judged by its shape below.
        const auto reported = [&](int c) {
            const int row = LineLength(known, c, true);
            return row >= 3 ? row : LineLength(known, c, false);
        };
        // Four is tested before five for both cells, so if one moved piece makes four and the
        // other five, the answer is the striped cookie.
        if (reported(a) == 4 || reported(b) == 4) return board::TutorialResult::STRIPED;
        if (reported(a) >= 5 || reported(b) >= 5) return board::TutorialResult::RAINBOW;
        const auto sameColor = [&](int i, int j, int color) { return ColorAt(known, i, j) == color; };
        // The set is sorted, so the crossing with the lowest cell number decides and later ones
        // are not looked at.
        for (const int c : cleared) {
            if (LineLength(known, c, true) < 3 || LineLength(known, c, false) < 3) continue;
            const int i = c / l.column, j = c % l.column, color = ColorAt(known, i, j);
            const bool inColumn = sameColor(i - 1, j, color) && sameColor(i + 1, j, color);
            const bool inRow = sameColor(i, j - 1, color) && sameColor(i, j + 1, color);
            const bool columnEnd = (sameColor(i - 1, j, color) && sameColor(i - 2, j, color)) ||
                                   (sameColor(i + 1, j, color) && sameColor(i + 2, j, color));
            const bool awayFromEdges = i > 0 && i < l.row - 1;
            // On 9 by 9, a row run 30, 31, 32 meeting a column run 31, 40, 49 crosses at 31, an
            // end of the column but inside the row, which gives an X cookie. With the row run 31,
            // 32, 33 the crossing is a corner and gives a bomb cookie.
            return awayFromEdges && (inColumn || (columnEnd && inRow)) ? board::TutorialResult::X_BREAKER
                                                                       : board::TutorialResult::BOMB;
        }
        return board::TutorialResult::MATCH;
    }

    // Returns the row run and the column run through the cell, each only if it has three cells or
    // more. The cell opens both lists and the rest follow in walking order, so callers needing
    // distinct or sorted cells must collect them in a set.
    std::vector<std::vector<int>> RunsThrough(const Known& known, int cell) const {
        const auto colorAt = [&](int i, int j) -> int {
            if (i < 0 || j < 0 || i >= l.row || j >= l.column) return 0;
            const auto& p = known[static_cast<std::size_t>(i * l.column + j)];
            return p && ItemRules::Matchable(*p) ? ItemRules::ColorOf(*p) : 0;
        };
        const int i = cell / l.column, j = cell % l.column, color = colorAt(i, j);
        std::vector<std::vector<int>> runs;
        if (color == 0) return runs;
        for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
            std::vector<int> run{cell};
            for (int k = 1; colorAt(i - k * di, j - k * dj) == color; ++k)
                run.push_back((i - k * di) * l.column + j - k * dj);
            for (int k = 1; colorAt(i + k * di, j + k * dj) == color; ++k)
                run.push_back((i + k * di) * l.column + j + k * dj);
            if (run.size() >= 3) runs.push_back(run);
        }
        return runs;
    }

    const board::LevelLoader& l;
    int cells;
};

}  // namespace

// The layer lists of the level must hold columns * rows entries, as the checks index them without
// a test. Problems come back in the order of the checks, and an empty list means that none was
// found.
std::vector<Problem> ValidateLevel(const board::LevelLoader& level, int number,
                                   const board::TutorialSteps& steps) {
    Checker checker(level);
    checker.Basics();
    checker.Targets();
    checker.FixedRuns();
    checker.TutorialSteps(number, steps);
    return checker.problems;
}

// A file that cannot be read or parsed gives a single line and no further checks; an empty result
// means that no problem was found.
std::vector<std::string> ValidateFile(const std::filesystem::path& file, const board::TutorialSteps& steps) {
    const std::string name = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) return {name + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    auto level = board::LevelLoader::ParseLevel(text.str(), name);
    if (!level) return {level.error()};
    const std::string stem = file.stem().string();
    const bool numbered =
        !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most five digits reach stoi, so it cannot overflow. "999" gives 999 and "007" gives 7,
    // while a name with other characters or six digits and more gives 0.
    const int number = numbered && stem.size() < 6 ? std::stoi(stem) : 0;
    std::vector<std::string> lines;
    for (const auto& problem : ValidateLevel(*level, number, steps)) {
        lines.push_back(name + ": " +
                        (problem.cell >= 0 ? "cell " + std::to_string(problem.cell) + ": " : "") +
                        problem.message);
    }
    return lines;
}

// The set asks for each level once, however many steps it has, and orders the lines by number.
// Only the presence of the file is tested, not its contents.
std::vector<std::string> TutorialLevelsMissing(const board::TutorialSteps& steps,
                                               const std::filesystem::path& levelsFolder) {
    std::set<int> levels;
    for (const board::TutorialStep& step : steps.All()) levels.insert(step.level);
    std::vector<std::string> lines;
    for (const int level : levels)
        if (!std::filesystem::exists(levelsFolder / (std::to_string(level) + ".json")))
            lines.push_back("the tutorial has steps on level " + std::to_string(level) + ", which has no file in " +
                            levelsFolder.string());
    return lines;
}

// A file that cannot be opened and a text that does not parse both come back as a failed result,
// so the caller has one place to test.
engine::Result<board::TutorialSteps> ReadTutorialSteps(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return board::TutorialSteps::Parse(text.str(), file.string());
}

}  // namespace levels
