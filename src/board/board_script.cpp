/*
 * Carries out the script's play commands on the live board. The two level openers fill the shared
 * `LevelLoader::instance` first and then load the play scene, running frames until a new board has
 * left PREPARING_LEVEL. `swap`, `tap` and `wait-still` keep nothing between calls: each finds the
 * board again, checks its words and returns a failure text instead of acting on bad ones. A swap
 * is refused while the board is busy, so a script puts `wait-still` between moves. The dump reads
 * the same board and level description without changing them.
 */
#include "board/board_script.h"

#include "board/board.h"
#include "board/bot.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/layers/cage.h"
#include "board/layers/tile.h"
#include "board/layers/waffle.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "engine/engine.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace board {
namespace {

using engine::Fail;
using engine::Ok;
using engine::PlatformEvent;
using engine::Status;
using Args = engine::ScriptRunner::Args;

constexpr double kBoardBuildSeconds = 5;   // the board is built on the scene's first frames
constexpr double kOpeningSeconds = 5;      // a button's delay and a fade, with room to spare
constexpr double kStillTimeoutSeconds = 120;
// `SaveLevelInfo` saves a won level's score and stars under this number, so a level played from a
// file does not write over the result of the map level it may be a copy of.
constexpr int kTestLevel = 999;

// The whole word must be used up: "12x" stops at the x and fails, and so do an empty word, a
// leading space or plus sign, and a number too large for an int. "-1" passes, so the range is left
// to the callers.
engine::Result<int> ParseWhole(const std::string& word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return Fail("'" + word + "' is not a whole number");
    return value;
}

bool Ended(const Board& board) { return board.levelWon || board.levelLost; }

// The state alone is not enough: the board can be in WAITING_USER_SWAP while `lockSwap` is set or
// `IsStill` is false.
bool TakesInput(const Board& board) {
    return board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap && board.IsStill();
}

// The wait needs both halves: `previous` must have become null, or the old board, long past
// PREPARING_LEVEL, would end it at once. With no board open before, `previous` is null from the
// start and only the new board's state counts.
Status OpenPlayScene(engine::ScriptRunner& runner) {
    // The scene changes at the end of the frame: until then the board found is the old one.
    const engine::Ref<Board> previous = Board::Find();
    runner.engine.LoadScene(kPlayScene);
    // The new board builds its grid when it starts and then leaves PREPARING_LEVEL.
    return runner.RunFramesUntil(
        [&previous] {
            const Board* board = Board::Find();
            return !previous && board && board->state != GAME_STATE::PREPARING_LEVEL;
        },
        kBoardBuildSeconds, "the board");
}

// The open level's board, or why there is none.
engine::Result<Board*> OpenBoard() {
    Board* board = Board::Find();
    if (!board) return Fail("no level is open or opening (use level N or level-file PATH first)");
    return board;
}

// The cell at the words `row` and `column`, which must lie on the board.
engine::Result<Node*> CellAt(const Board& board, const std::string& row, const std::string& column) {
    auto i = ParseWhole(row);
    if (!i) return Fail(i.error());
    auto j = ParseWhole(column);
    if (!j) return Fail(j.error());
    Node* cell = board.GetNode(*i, *j);
    if (!cell) {
        const LevelLoader& level = *LevelLoader::instance;
        return Fail("cell (" + row + ", " + column + ") is outside the " + std::to_string(level.row) + " x " +
                    std::to_string(level.column) + " board");
    }
    return cell;
}

// The step is (row, column) and rows grow downwards, so "up" from (3, 4) leads to (2, 4) and
// "left" to (3, 3).
engine::Result<std::pair<int, int>> DirectionStep(const std::string& word) {
    if (word == "up") return std::pair{-1, 0};
    if (word == "down") return std::pair{1, 0};
    if (word == "left") return std::pair{0, -1};
    if (word == "right") return std::pair{0, 1};
    return Fail("'" + word + "' is not a direction (up, down, left or right)");
}

// The open board and its cell at the words a[1] (row) and a[2] (column).
struct BoardCell {
    Board* board;
    Node* cell;
};
// Reads a[1] and a[2] unchecked: a caller must test the number of words first. a[0] is the
// command's own name.
engine::Result<BoardCell> OpenBoardCell(const Args& a) {
    auto board = OpenBoard();
    if (!board) return Fail(board.error());
    auto cell = CellAt(**board, a[1], a[2]);
    if (!cell) return Fail(cell.error());
    return BoardCell{*board, *cell};
}

Status Swap(engine::ScriptRunner& runner, const Args& a) {
    if (a.size() != 4) return Fail("expects a row, a column and a direction");
    auto at = OpenBoardCell(a);
    if (!at) return Fail(at.error());
    auto [board, cell] = *at;
    auto step = DirectionStep(a[3]);
    if (!step) return Fail(step.error());
    // The target may fall off the grid, as (0, 2) going up gives (-1, 2); the lookup below refuses
    // it before any pointer event is sent.
    const int toI = cell->i + step->first, toJ = cell->j + step->second;
    if (!board->GetNode(toI, toJ))
        return Fail("cell (" + std::to_string(toI) + ", " + std::to_string(toJ) + ") is outside the board");
    // Fails at once instead of waiting. The state in the message can still be WAITING_USER_SWAP,
    // when `lockSwap` or `IsStill` is what refuses.
    if (!TakesInput(*board))
        return Fail(std::string("the board takes no swap now (state ") + std::string(ToString(board->state)) +
                    "); wait-still first");
    DragCell(runner.engine, *board, cell->i, cell->j, toI, toJ);
    return Ok{};
}

// Unlike a swap, a tap does not ask `TakesInput`, so it is sent in whatever state the board is.
Status Tap(engine::ScriptRunner& runner, const Args& a) {
    if (a.size() != 3) return Fail("expects a row and a column");
    auto at = OpenBoardCell(a);
    if (!at) return Fail(at.error());
    auto [board, cell] = *at;
    engine::Engine& engine = runner.engine;
    // The cell's position is relative to the board, so the board's own is added before the camera
    // turns it into a screen point.
    const engine::Vec3 world = board->gameObject->position() + board->NodeLocalPosition(cell->i, cell->j);
    // A frame runs after each event, so the press is handled in a frame of its own before the
    // release arrives.
    for (auto kind : {PlatformEvent::Kind::POINTER_DOWN, PlatformEvent::Kind::POINTER_UP}) {
        engine.PushEvent({.kind = kind, .position = engine.WorldToScreen(world)});
        runner.RunFrames(1);
    }
    return Ok{};
}

Status WaitStill(engine::ScriptRunner& runner, const Args& a) {
    if (a.size() != 1) return Fail("takes no arguments");
    // Right after a tap on a play button the level is still opening (the button's delay, the
    // fade): wait for its board.
    if (!Board::Find())
        (void)runner.RunFramesUntil([] { return Board::Find() != nullptr; }, kOpeningSeconds, "");
    // A timeout of the wait above is dropped on purpose: if there is still no board, this reports
    // it with advice on what to do.
    auto board = OpenBoard();
    if (!board) return Fail(board.error());
    // Frames run during the wait and may destroy the board, so it is held by a `Ref` that can be
    // tested, not by the bare pointer.
    engine::Ref<Board> watched = *board;
    // Success does not promise that a swap is possible: the wait also ends when the board is gone
    // or the level is won or lost, since it might otherwise run to the timeout.
    return runner.RunFramesUntil([&] { return !watched || TakesInput(*watched) || Ended(*watched); },
                                 kStillTimeoutSeconds, "the board to take input again");
}

// Type and colour come from the level description, the remaining count from the board. All four
// slots are written, unused ones too, so a target's place in the array is its order minus one.
nlohmann::json DumpTargets(const Board& board) {
    const LevelLoader& level = *LevelLoader::instance;
    const TARGET_TYPE types[] = {level.target1Type, level.target2Type, level.target3Type, level.target4Type};
    const int colors[] = {level.target1Color, level.target2Color, level.target3Color, level.target4Color};
    const int left[] = {board.target1Left, board.target2Left, board.target3Left, board.target4Left};
    auto targets = nlohmann::json::array();
    for (int k = 0; k < 4; ++k)
        targets.push_back({{"type", ToString(types[k])}, {"color", colors[k]}, {"left", left[k]}});
    return targets;
}

// A missing piece or layer is written as its NONE value, so every cell has the same keys.
nlohmann::json DumpCell(const Node& cell) {
    const Item* piece = cell.item.get();
    const Tile* tile = cell.tile.get();
    const Waffle* waffle = cell.waffle.get();
    const Cage* cage = cell.cage.get();
    return {{"i", cell.i},
            {"j", cell.j},
            {"tile", ToString(tile ? tile->type : TILE_TYPE::NONE)},
            {"item", ToString(piece ? piece->type : ITEM_TYPE::NONE)},
            {"next", ToString(piece ? piece->next : ITEM_TYPE::NONE)},
            {"waffle", ToString(waffle ? waffle->type : WAFFLE_TYPE::NONE)},
            {"cage", ToString(cage ? cage->type : CAGE_TYPE::NONE)}};
}

nlohmann::json DumpBoard() {
    const Board* board = Board::Find();
    // The null pointer becomes a JSON null, which tells "no board" apart from a board with empty
    // values.
    if (!board || !LevelLoader::instance) return nullptr;
    auto cells = nlohmann::json::array();
    for (const Node* cell : board->nodes) cells.push_back(DumpCell(*cell));
    return {{"level", LevelLoader::instance->level},
            {"state", ToString(board->state)},
            {"moveLeft", board->moveLeft},
            {"score", board->score},
            {"star", board->star},
            {"dropTime", board->dropTime},
            {"lockSwap", board->lockSwap},
            {"destroyingItems", board->destroyingItems},
            {"droppingItems", board->droppingItems},
            {"flyingItems", board->flyingItems},
            {"matching", board->matching},
            {"sweeping", board->sweeping},
            {"targets", DumpTargets(*board)},
            {"cells", cells}};
}

}  // namespace

Status OpenLevel(engine::ScriptRunner& runner, int number) {
    if (!LevelLoader::instance) return Fail("the game has no level description");
    LevelLoader& level = *LevelLoader::instance;
    // Level 0 would make the board fall back to the test level: not a level of the map.
    const int last = Configure::instance ? Configure::instance->maxLevel : 0;
    // Without a `Configure`, or with a `maxLevel` of 0, there is no upper limit here and
    // `LoadLevel` decides. With a `maxLevel` of 40, level 41 is refused and the message names 1 to
    // 40.
    if (number < 1 || (last > 0 && number > last)) {
        const std::string pack = last > 0 ? ": the pack has levels 1 to " + std::to_string(last) : "";
        return Fail("no level " + std::to_string(number) + pack);
    }
    // `LoadLevel` is not passed the number, so it is set in the description beforehand and must be
    // put back if loading fails.
    const int previous = level.level;
    level.level = number;
    if (auto loaded = level.LoadLevel(false); !loaded) {
        level.level = previous;  // the rest of the description is left as it was
        return Fail("no level " + std::to_string(number) + ": " + loaded.error());
    }
    return OpenPlayScene(runner);
}

Status OpenLevelFile(engine::ScriptRunner& runner, const std::filesystem::path& file) {
    if (!LevelLoader::instance) return Fail("the game has no level description");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open level file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed into a separate description, so a bad file leaves the current one untouched.
    auto parsed = LevelLoader::ParseLevel(text.str(), file.string());
    if (!parsed) return Fail(parsed.error());
    *LevelLoader::instance = std::move(*parsed);
    // Has to follow the assignment, which replaces the whole description, its level number
    // included.
    LevelLoader::instance->level = kTestLevel;
    return OpenPlayScene(runner);
}

// The commands keep a reference to `runner`, so it must stay alive and in place for as long as
// they can be called.
void RegisterBoardScriptCommands(engine::ScriptRunner& runner) {
    runner.Register("level", "level N", [&runner](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a level number");
        auto number = ParseWhole(a[1]);
        if (!number) return Fail(number.error());
        return OpenLevel(runner, *number);
    });
    runner.Register("level-file", "level-file PATH", [&runner](const Args& a) -> Status {
        if (a.size() != 2) return Fail("expects a file path");
        return OpenLevelFile(runner, a[1]);
    });
    runner.Register("swap", "swap ROW COL up|down|left|right", [&runner](const Args& a) { return Swap(runner, a); });
    runner.Register("tap", "tap ROW COL", [&runner](const Args& a) { return Tap(runner, a); });
    runner.Register("wait-still", "wait-still", [&runner](const Args& a) { return WaitStill(runner, a); });
    runner.AddDumpSection("board", DumpBoard);
}

}  // namespace board
