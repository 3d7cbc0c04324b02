#pragma once
// The board controller of the play scene (the object "Board"): builds the grid from the
// level description, turns touches into swaps, runs the destroy–drop–refill cycle, counts
// targets, moves and score, decides the level, looks for hints and regenerates a dead board.
#include "board/flight_path.h"
#include "board/hint_search.h"
#include "board/level_loader.h"
#include "board/node.h"
#include "board/piece_types.h"
#include "board/play_seams.h"
#include "board/tutorial_steps.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace board {

class Configure;
class Item;

// The runs of one board scan: a view over buffers that the next scan reuses, valid while
// the board is unchanged.
class RunList {
public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const Run& operator[](std::size_t index) const { return (*runs)[index]; }
    const Run* begin() const { return runs->data(); }
    const Run* end() const { return runs->data() + count; }

private:
    friend class Board;
    const std::vector<Run>* runs = nullptr;
    std::size_t count = 0;
};

class Board : public engine::Component {
public:
    static constexpr float kNodeSize = 0.96f;
    // Dead-board recolourings tried before the level is given up as lost.
    static constexpr int kMaxRegenerateAttempts = 200;
    // Recolouring passes at most when the initial board is cleared of runs.
    static constexpr int kMaxNoMatchesPasses = 100;
    static constexpr double kPollInterval = 0.1;  // seconds between checks of an animation counter

    std::vector<Node*> nodes;  // cell-number order; the cells are the board's children
    GAME_STATE state = GAME_STATE::PREPARING_LEVEL;
    bool lockSwap = false;
    int moveLeft = 0;
    int dropTime = 0;  // cascade level of the current move
    int score = 0;
    int star = 0;
    int target1Left = 0;
    int target2Left = 0;
    int target3Left = 0;
    int target4Left = 0;
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    std::vector<engine::Ref<Item>> boosterItems;
    engine::Ref<Item> ovenTouchItem;
    int destroyingItems = 0;
    int droppingItems = 0;
    int flyingItems = 0;
    int matching = 0;
    // Sweeps running: routines that destroy pieces one after another outside a destroy cycle
    // (one colour, the breakers a rainbow made, the whole board). Each ends by starting a cycle.
    int sweeping = 0;
    bool movingGingerbread = false;
    bool generatingGingerbread = false;
    bool skipGenerateGingerbread = false;
    bool showingInspiringPopup = false;
    int skipGingerbreadCount = 0;
    std::vector<engine::Ref<Item>> changingList;
    std::vector<engine::Ref<Item>> sameColorList;
    engine::Ref<Item> touchedItem;
    engine::Ref<Item> swappedItem;
    std::array<engine::Ref<engine::GameObject>, 4> targetIcons;  // target1 … target4
    engine::Ref<TargetStrip> UITarget;
    engine::Ref<TopStrip> UITop;
    engine::Ref<PopupOpener> targetPopup, completedPopup, winPopup, losePopup, noMatchesPopup,
        plus5MovesPopup, amazingPopup, excellentPopup, greatPopup;
    int checkHintCall = 0;
    int showHintCall = 0;
    std::vector<engine::Ref<Item>> hintItems;
    HintMove hintMove;

    // From the start of the end-of-level auto-play on: pieces score at the auto-play rate and
    // do no damage to their neighbours, whatever the state shows meanwhile.
    bool autoPlaying = false;
    // No recolouring found a move: the level was lost for want of a move to make, and more
    // moves would not help.
    bool unplayable = false;
    // The draws of the board's own hint searches, a stream apart from the board's decisions:
    // how often the board looks for a hint depends on how long the player waits, and that
    // must not change the pieces that fall. Seeded on Awake from the engine's seed.
    engine::Random hintRandom;
    static constexpr std::uint64_t kHintStream = 2;  // Random::StreamSeed's stream (the engine's own: 1)
    // The tutorial's steps, read at the start when the scene has a tutorial: the swaps its
    // guided steps allow.
    TutorialSteps tutorialSteps;

    // How the level ended; both false while it is played.
    bool levelWon = false;
    bool levelLost = false;

    static Board* Find();  // the scene's "Board", or null

    void Awake() override;
    void Start() override;
    void Update() override;
    // Moves the collected pieces' pictures along their flights.
    void FixedUpdate() override;

    // --- grid ---
    int NodeOrder(int i, int j) const;
    // Inline: the hottest question of the board.
    Node* GetNode(int row, int column) const {
        const LevelLoader& description = level();
        if (row < 0 || column < 0 || row >= description.row || column >= description.column) return nullptr;
        const auto order = static_cast<std::size_t>(row * description.column + column);
        return order < nodes.size() ? nodes[order] : nullptr;
    }
    static float NodeSize() { return kNodeSize; }
    engine::Vec3 CalculateFirstNodePosition() const;
    // Inline: the drops ask it for every falling piece at each step.
    engine::Vec3 NodeLocalPosition(int i, int j) {
        const engine::Vec3 p = firstNodePosition;
        if (p.x * p.x + p.y * p.y + p.z * p.z < 1e-10f) firstNodePosition = CalculateFirstNodePosition();
        return {firstNodePosition.x + j * kNodeSize, firstNodePosition.y - i * kNodeSize, 0};
    }
    // Board-space position of the first piece from (i, j) down its column; zero when none.
    engine::Vec3 ColumnFirstItemPosition(int i, int j);
    std::vector<Item*> GetListItems() const;
    void GenerateBoard();
    void GenerateTileLayer();
    void GenerateTileBorder();
    void GenerateWaffleLayer();
    void GenerateItemLayer();
    void GenerateCageLayer();
    void GenerateCollectibleBoxByColumn();
    void GenerateCollectibleBoxByNode();

    // --- matches ---
    // The runs on the cells as their writers told of them (PieceChanged, RunCellChanged): a
    // scan takes again only the cells that changed since the last one.
    RunList GetMatches(FIND_DIRECTION direction, int matches);
    // Run detection on the cells as they are at each call.
    auto LiveRunCells() const {
        return [this](int i, int j) {
            const Node* cell = GetNode(i, j);
            return cell ? cell->Joinable() : RunCell{};
        };
    }
    void SetColRowBreakerCombine(const Run& combine);
    void SetRainbowCombine(const Run& combine);
    // `lists`: the row runs of the latest scan, whose cells give the column runs. False when
    // it stopped at an X breaker, so that another call may mark more.
    bool SetBombBreakerOrXBreakerCombine(const RunList& lists);
    void GenerateNoMatches();

    // --- turn cycle ---
    void FindMatches();
    engine::Routine DestroyMatches();
    void TargetPopup();
    engine::Routine StartTargetPopup();
    // No piece is being destroyed, falling or flying, and no cycle or sweep runs.
    bool IsStill() const;
    // A sweep begins and ends. While those that `holdState` run, the board shows
    // DESTROYING_ITEMS; when the last of them ends it shows again what it showed before the
    // first began, however they overlapped (unless something decided meanwhile).
    void BeginSweep(bool holdState);
    void EndSweep(bool holdState);

    // --- drop and refill ---
    void Drop();
    void SetDropTargets();
    // New pieces in the empty cells open to the top; true when a storable cell is left empty.
    bool GenerateNewItems(bool IsDrop, engine::Vec3 pos);
    void Move();
    void DropItems();
    Item* GetUpperItem(Node* node);

    // --- targets, score and level end ---
    void CollectItem(Item& item);
    void CollectWaffle(const Node& node);
    void CollectCage(const Node& node);
    bool CollectCollectible();
    // Sends `flying` to the icon of target `order`; it sets off on the next fixed step.
    void CollectItemAnim(engine::GameObject* flying, int order);
    void AddScore(int points);
    bool IsLevelCompleted() const;
    void SaveLevelInfo();
    engine::Routine PreWinAutoPlay();
    std::vector<Item*> GetRandomItems(int number);
    std::vector<Item*> GetAllSpecialItems() const;
    engine::Routine Plus5MovesPopup();
    void ShowInspiringPopup();
    engine::Routine InspiringPopup(engine::Ref<PopupOpener> opener, int encouraging);

    // --- hints and regeneration ---
    void Hint();
    engine::Routine CheckHint();
    engine::Routine ShowHint();
    void HideHint();
    // The three searches in order (board/hint_search.h), without showing anything; true when
    // a hint was found. On a board unchanged since the last call, each search's answer is the
    // one it gave then; the colour search still shuffles the colours and so draws as a fresh
    // one does.
    bool FindHint();
    // The same search for a player stand-in, with its own draws and its own order of the
    // level's colours (shuffled in place), so that neither the board's hint nor its draws
    // change; true when `out` holds a hint.
    bool FindHintFor(engine::Random& random, std::vector<int>& colors, HintOutput out);
    // The colour search alone.
    bool GetHintByColor();
    void NoMoveRegenerate();

    // Plays a board sound, if the sound manager is there.
    static void PlaySound(BoardSound sound);
    // Every writer of what the scans and the hint search read of a cell calls one of these: a
    // piece put into or taken out of a cell, its `node`, type or colour, a cage put on or taken
    // off; the one without a cell for a change anywhere (the grid built anew). A piece or a cage
    // that dies tells its cell itself.
    void PieceChanged() {
        hintSearch.PieceChanged();
        changedRunCells.assign(changedRunCells.size(), ~std::uint64_t{0});
    }
    void PieceChanged(const Node& cell) {
        const std::size_t order = OrderOf(cell);
        if (order == nodes.size()) return PieceChanged();
        hintSearch.PieceChanged(order);
        RunCellChanged(order);
    }
    // A change only the match scan sees: the cell's piece began or ended being destroyed.
    void RunCellChanged(const Node& cell) {
        const std::size_t order = OrderOf(cell);
        if (order == nodes.size())
            changedRunCells.assign(changedRunCells.size(), ~std::uint64_t{0});
        else
            RunCellChanged(order);
    }

private:
    friend class HintSearch;  // reads the grid through level()

    // The number of `cell` on this board's grid; nodes.size() for a cell that is not on it.
    std::size_t OrderOf(const Node& cell) const {
        const auto order = static_cast<std::size_t>(cell.i) * static_cast<std::size_t>(gridColumns) +
                           static_cast<std::size_t>(cell.j);
        return order < nodes.size() && nodes[order] == &cell ? order : nodes.size();
    }
    void RunCellChanged(std::size_t order) {
        // Before the first scan, and on a grid of another shape, every cell is taken anyway.
        if (order / 64 < changedRunCells.size())
            changedRunCells[order / 64] |= std::uint64_t{1} << order % 64;
    }
    int gridColumns = 0;  // of the grid GenerateBoard built

    void TakeRunCells();
    // The runs on the cells the latest TakeRunCells read.
    RunList ListRuns(FIND_DIRECTION direction, int matches, std::vector<Run>& buffer);
    // Fills rowStretches and columnStretches for runs of `matches` along `direction`.
    void TakeStretches(FIND_DIRECTION direction, int matches);
    std::size_t TakenIndex(int i, int j) const { return static_cast<std::size_t>((i + 1) * runCellsWidth + j + 1); }
    // Run detection on the taken cells; (i, j) may lie up to one beyond the grid, where the
    // empty frame ends every run that starts inside.
    auto TakenRunCells() const {
        return [this](int i, int j) {
            assert(i >= -1 && j >= -1 && i <= level().row && j <= level().column);
            return runCells[TakenIndex(i, j)];
        };
    }
    int stateHoldingSweeps = 0;
    GAME_STATE stateBeforeSweeps = GAME_STATE::PREPARING_LEVEL;
    // Resumes at the end of the first frame of a 0.1 s poll that finds `counter` at zero.
    static engine::PollCounterThenEndOfFrame WaitCounter(const int& counter);
    // Marks the special pieces of `all`, a scan of the board as it is, and destroys its pieces.
    void DestroyStep(const RunList& all);
    void OpenWinPopup();
    void OpenLosePopup();
    void UpdateScoreTargets();
    int* TargetLeft(int order);
    TARGET_TYPE TargetType(int order) const;
    int TargetColor(int order) const;
    // Counts one collected thing off the first target still waiting for it: that target's
    // order, or 0 when none waits.
    int CountTarget(TARGET_TYPE type, int color);
    // Sends the picture of a counted thing from `position` to the icon of target `order`.
    void FlyToTarget(int order, engine::Vec3 position, const char* flyingName, const std::string& picture,
                     float scale);
    engine::Vec3 TargetIconPosition(int order) const;
    // A collected piece's picture on its way to the icon of target `order`.
    struct Flight {
        engine::Ref<engine::GameObject> flying;
        int order = 0;
        bool started = false;  // the path is drawn on the first fixed step
        bool landed = false;
        FlightPath path;
        double divisor = 0;  // seconds of game time per unit of the path
        double began = 0;
        double landingCheckFrom = 0;  // the game time before which the flight cannot land
    };
    static void ClosePopup(const char* name);
    engine::Routine Regenerate();
    // Until the player may swap: the board waits for a swap and no move holds the lock.
    engine::Routine WaitForPlayerTurn();

    LevelLoader& level() const { return *LevelLoader::instance; }
    const Configure& configure() const;

    engine::Vec3 firstNodePosition;
    std::vector<RunCell> runCells;  // the grid with an empty margin of one, as the scans last took it
    int runCellsWidth = 0;          // columns of runCells, margin included
    // Bit k of word k / 64: cell number k changed since the latest scan took it. Each scan
    // takes only those again.
    std::vector<std::uint64_t> changedRunCells;
    // Per row (and one past the last, never set), whether the current take took a cell of it.
    std::vector<std::uint8_t> rowsTaken;
    std::vector<std::uint64_t> stretchKeys;  // per cell of runCells, what stretches compare
    // Per row of the taken grid, bit j: cell (i, j) and its right (its lower) neighbour hold
    // joinable pieces of one colour.
    std::vector<std::uint64_t> sameRight, sameBelow;
    // Per row, bit j: taken cell (i, j) lies in a stretch along its row (its column) of at
    // least the latest TakeStretches' `matches` pieces, the most a run there can have; none
    // along a direction it was not asked for. Every bit when the grid is too wide to tell,
    // or `matches` is at most 1.
    std::vector<std::uint64_t> rowStretches, columnStretches;
    std::vector<Run> matchBuffer;   // reused by GetMatches
    std::vector<Run> rowBuffer;    // the row runs of a destroy step
    Run columnBuffer;
    std::vector<engine::Vec3> pathBuffer;
    // The pieces of DropItems with their cells' positions, then those that fall; one per cell.
    struct Fall {
        Item* piece;
        engine::Vec3 cellPosition;
    };
    std::vector<Fall> fallBuffer;
    friend class Node;
    std::uint64_t sourceSearches = 0;  // Node's refill source searches so far; each stamps its memo
    // Per column, the row the latest SetDropTargets left its lowest empty storable cell in
    // (-1: none); no such cell lies below it.
    std::vector<int> lowestEmptyRows;
    // GenerateNewItems with each column's walk starting at its row in `lowestEmpty`, below
    // which no cell is empty and storable; all rows when it is empty.
    bool GenerateNewItems(bool IsDrop, engine::Vec3 pos, std::span<const int> lowestEmpty);
    std::vector<Flight> flights;  // in start order, the order in which they step
    void StepFlights(double now, bool lastStepOfFrame);  // FixedUpdate's walk of the flights
    // The earliest game time at which a fixed step other than a frame's last may have a flight
    // to start or land; -infinity while one waits to set off.
    double nextFlightEvent = 0;
    HintSearch hintSearch;
};

}  // namespace board
