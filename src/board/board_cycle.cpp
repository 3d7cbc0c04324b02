// The turn cycle: start of the level, touches, and the destroy–drop–refill routine that
// resolves a move and decides what comes next.
#include "board/board.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"

#include <cassert>
#include <optional>

namespace board {

using engine::Routine;
using engine::WaitForSeconds;

void Board::PlaySound(BoardSound sound) {
    if (BoardAudio::instance) BoardAudio::instance->Play(sound);
}

void Board::ClosePopup(const char* name) { PopupWindow::CloseNamed(name); }

// Hint searches draw from hintRandom, a stream derived from the configured seed, so running more
// or fewer of them does not shift the engine().random draws that choose new pieces. A test level
// that fails to load is logged here and nothing is thrown.
void Board::Awake() {
    hintRandom.Seed(engine::Random::StreamSeed(engine().config.seed, kHintStream));
    if (LevelLoader::instance && LevelLoader::instance->level == 0) {
        if (auto loaded = LevelLoader::instance->LoadLevel(true); !loaded)
            engine::Log("Board: no level chosen and the test level does not load: {}", loaded.error());
    }
}

// The state stays PREPARING_LEVEL while the cells and pieces are made, and Update takes no touches
// in it. TargetPopup comes last because its routine is what finally hands the turn to the player.
void Board::Start() {
    state = GAME_STATE::PREPARING_LEVEL;
    moveLeft = level().moves;
    target1Left = level().target1Amount;
    target2Left = level().target2Amount;
    target3Left = level().target3Amount;
    target4Left = level().target4Amount;
    if (Tutorial::instance) {
        if (auto steps = TutorialSteps::Load())
            tutorialSteps = std::move(*steps);
        else
            engine::Log("Board: the tutorial's steps do not load, so every swap is taken: {}", steps.error());
    }
    GenerateBoard();
    if (BoosterControl::instance) BoosterControl::instance->BeginBooster();
    GenerateNoMatches();
    UpdateScoreTargets();
    TargetPopup();
}

void Board::TargetPopup() { StartRoutine(StartTargetPopup()); }

// Keeps the level in OPENING_POPUP for 0.5 + 1.0 + 0.5 = 2 seconds, so that no swap starts behind
// the popup. The tutorial's help takes the place of the first hint check when it is present.
Routine Board::StartTargetPopup() {
    state = GAME_STATE::OPENING_POPUP;
    co_await WaitForSeconds(0.5);
    PlaySound(BoardSound::POPUP_TARGET);
    if (targetPopup) targetPopup->OpenPopup();
    co_await WaitForSeconds(1.0);
    ClosePopup("TargetPopup(Clone)");
    co_await WaitForSeconds(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    if (Tutorial::instance && Tutorial::instance->help) Tutorial::instance->Show();
    else StartRoutine(CheckHint());
    if (Configure::instance->beginFiveMoves) StartRoutine(Plus5MovesPopup());
}

// Touches count only on the player's turn, with the lock off and moves left. With no booster
// chosen a press starts a drag on a movable piece; with one chosen the same press goes to
// BoosterControl and no drag starts.
void Board::Update() {
    auto& input = engine().input;
    if (state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft > 0) {
        // The tutorial's "Help" is looked up only on the frames a touch begins or ends.
        const auto swallowed = [this] {
            engine::GameObject* help = configure().touchIsSwallowed ? engine::Find("Help") : nullptr;
            return help && help->activeInHierarchy();
        };
        if ((input.pointerDown || input.pointerUp) && !swallowed()) {
            engine::Collider2D* hit = engine().OverlapPoint(engine().PointerWorld());
            Item* piece = hit ? hit->gameObject->GetComponent<Item>() : nullptr;
            if (booster == BOOSTER_TYPE::NONE) {
                if (input.pointerDown && piece && piece->Movable()) {
                    piece->SetDrag(true);
                    piece->mousePostion = piece->GetMousePosition();
                    piece->deltaPosition = engine::Vec3::Zero();
                    // These flags describe a single move, so a new drag starts with all three
                    // cleared.
                    movingGingerbread = generatingGingerbread = skipGenerateGingerbread = false;
                }
                if (input.pointerUp && piece) {
                    piece->SetDrag(false);
                    piece->swapDirection = engine::Vec3::Zero();
                }
            } else if (input.pointerDown && piece && BoosterControl::instance) {
                BoosterControl::instance->DestroyBoosterItems(*piece);
            }
        }
    }
    // The state alone is not enough to return the turn: while the lock is on or a counter is above
    // zero, pieces are still being destroyed, falling or flying, and a swap would work on a
    // changing board.
    if (state == GAME_STATE::DESTROYING_ITEMS && !lockSwap && IsStill()) state = GAME_STATE::WAITING_USER_SWAP;
}

bool Board::IsStill() const {
    return destroyingItems == 0 && droppingItems == 0 && flyingItems == 0 && matching == 0 && sweeping == 0;
}

// Sweeps may overlap, so only the first one that holds the state saves it. With two of them
// stateHoldingSweeps goes 0, 1, 2; saving again at the second would store DESTROYING_ITEMS and
// lose the real state. Each call needs an EndSweep with the same holdState.
void Board::BeginSweep(bool holdState) {
    sweeping += 1;
    if (!holdState) return;
    if (stateHoldingSweeps++ == 0) stateBeforeSweeps = state;
    state = GAME_STATE::DESTROYING_ITEMS;
}

// The last holding sweep restores the saved state, but only if DESTROYING_ITEMS still stands. A
// popup or other phase that set its own state meanwhile keeps it.
void Board::EndSweep(bool holdState) {
    assert(sweeping > 0);
    sweeping -= 1;
    if (!holdState) return;
    assert(stateHoldingSweeps > 0);
    if (--stateHoldingSweeps == 0 && state == GAME_STATE::DESTROYING_ITEMS) state = stateBeforeSweeps;
}

void Board::FindMatches() { StartRoutine(DestroyMatches()); }

engine::PollCounterThenEndOfFrame Board::WaitCounter(const int& counter) { return {counter, kPollInterval}; }

// Works in two passes: first the runs decide which pieces become special, then every listed piece
// is destroyed. Marking has to be finished first, since a piece can belong to several runs. A run
// of 4 gives a column or row breaker, one of 5 or more a rainbow; a run of 3 matters here only
// when the list's size exceeds 3.
void Board::DestroyStep(const RunList& all) {
    // Marking special pieces changes nothing a scan reads: the row runs are listed once, on
    // the cells `all` was found on, and once a pass went through all of them (it stops at an
    // X breaker) a repeat would mark nothing more.
    std::optional<RunList> rows;
    bool rowsSettled = false;
    for (const Run& run : all) {
        if (run.size() == 3 && all.size() > 3) {
            if (rowsSettled) continue;
            if (!rows) rows = ListRuns(FIND_DIRECTION::ROW, 3, rowBuffer);
            rowsSettled = SetBombBreakerOrXBreakerCombine(*rows);
        } else if (run.size() == 4) {
            SetColRowBreakerCombine(run);
        } else if (run.size() >= 5) {
            SetRainbowCombine(run);
        }
    }
    // A piece listed in several runs is destroyed once (Destroy ignores a second call).
    for (const Run& run : all)
        for (Item* piece : run) piece->Destroy(false);
}

// Repeats destroy, drop and scan until the board settles, then decides what follows the move.
// matching stays raised for all of that, so IsStill is false and other cycles can see this one.
Routine Board::DestroyMatches() {
    matching += 1;
    RunList runs = GetMatches(FIND_DIRECTION::NONE, 3);
    while (true) {
        // The first step runs even when the scan found nothing: a sweep may have left holes, and
        // the Drop below still has to fill them.
        DestroyStep(runs);
        co_await WaitCounter(destroyingItems);
        Drop();
        co_await WaitCounter(droppingItems);
        // Nothing runs between this scan and the next step, which works on it.
        runs = GetMatches(FIND_DIRECTION::NONE, 3);
        if (runs.empty()) {
            if (!CollectCollectible()) break;
            runs = GetMatches(FIND_DIRECTION::NONE, 3);  // collecting changed the board
        }
        // Counts the follow-up passes: a move whose refill brings no match adds 0, one with two
        // further passes adds 2. The total is compared with encouragingPopup below.
        dropTime += 1;
    }
    co_await WaitCounter(flyingItems);
    // Another cycle or a sweep still works on the move: the last cycle decides it (a sweep
    // ends by starting one).
    if (matching >= 2 || sweeping > 0) {
        matching -= 1;
        co_return;
    }
    // Outcomes are decided only on the player's turn; in any other state, such as an open popup,
    // the cycle just winds down. With no moves left the level is won or lost at once, while a
    // completed level with moves to spare goes to PreWinAutoPlay first.
    if (state == GAME_STATE::WAITING_USER_SWAP) {
        if (moveLeft == 0) {
            if (IsLevelCompleted()) {
                SaveLevelInfo();
                OpenWinPopup();
            } else {
                OpenLosePopup();
            }
        } else if (moveLeft > 0 && IsLevelCompleted()) {
            StartRoutine(PreWinAutoPlay());
        } else if (moveLeft > 0) {
            ObstacleRules* obstacles = ObstacleRules::instance.get();
            // FindMatches starts a separate cycle and does not wait for it, so this routine goes
            // on to the next check while that one may still be running.
            if (obstacles && obstacles->MoveGingerbread()) {
                co_await WaitForSeconds(configure().swapTime);
                co_await WaitForSeconds(0.2);
                FindMatches();
            }
            if (obstacles && obstacles->GenerateGingerbread()) {
                co_await WaitForSeconds(0.2);
                FindMatches();
            }
            if (Tutorial::instance && Tutorial::instance->help) Tutorial::instance->Show();
            else StartRoutine(CheckHint());
        }
    }
    // Lowered before the last pause, so that the check after it counts only other cycles and not
    // this one.
    matching -= 1;
    if (dropTime >= configure().encouragingPopup && state == GAME_STATE::WAITING_USER_SWAP && !showingInspiringPopup)
        ShowInspiringPopup();
    co_await WaitForSeconds(0.2);
    // Work started meanwhile, as the gingerbread's follow-up cycles, unlocks when it ends.
    if (matching == 0 && sweeping == 0) lockSwap = false;
}

// Leaving WAITING_USER_SWAP stops touches and keeps later cycles from deciding the level again,
// which the assert would catch.
void Board::OpenWinPopup() {
    assert(!levelWon && !levelLost && "a level is decided once");
    state = GAME_STATE::OPENING_POPUP;
    levelWon = true;
    if (winPopup) winPopup->OpenPopup();
    PlaySound(BoardSound::POPUP_WIN);
}

// Also reached from Regenerate, when no recolouring yields a move, so moves may still be left
// here.
void Board::OpenLosePopup() {
    assert(!levelWon && !levelLost && "a level is decided once");
    state = GAME_STATE::OPENING_POPUP;
    levelLost = true;
    if (losePopup) losePopup->OpenPopup();
    PlaySound(BoardSound::POPUP_LOSE);
}

}  // namespace board
