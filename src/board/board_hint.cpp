// Hints: the routines that run the search (board/hint_search.h) and show its answer with a
// shake, and the regeneration of a board that has no move at all.
#include "board/board.h"
#include "board/configure.h"
#include "board/item.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace board {

using engine::Routine;
using engine::Vec2;
using engine::Vec3;
using engine::WaitForSeconds;

namespace {

constexpr const char* kHintAnimation = "HintAnimation";
constexpr const char* kNoMatchesPopup = "NoMatchesdPopup(Clone)";

}  // namespace

void Board::Hint() { StartRoutine(CheckHint()); }

bool Board::FindHint() {
    return hintSearch.Find(*this, level().usingColors, hintRandom, {hintItems, hintMove});
}

bool Board::FindHintFor(engine::Random& random, std::vector<int>& colors, HintOutput out) {
    return hintSearch.Find(*this, colors, random, out);
}

bool Board::GetHintByColor() {
    return hintSearch.FindByColor(*this, level().usingColors, hintRandom, {hintItems, hintMove});
}

void Board::HideHint() {
    for (auto& piece : hintItems) {
        if (!piece) continue;
        engine().tweens.Stop(piece->gameObject, kHintAnimation);
        engine().tweens.RotateTo(piece->gameObject, 0, {.time = 0.2f});
    }
    hintItems.clear();
}

void Board::NoMoveRegenerate() {
    for (Node* cell : nodes) {
        Item* piece = cell->item.get();
        if (!piece || !piece->Movable() || !piece->IsCookie()) continue;
        piece->color = level().RandomColor(engine().random.engine());
        piece->ChangeSpriteAndType(piece->color);  // which tells the board of the change
    }
}

// The state and the lock are awaited together: a move that resolves meanwhile may have
// moved the level on (to the end-of-level auto-play, or a popup) by the time the lock lifts.
Routine Board::WaitForPlayerTurn() {
    while (state != GAME_STATE::WAITING_USER_SWAP || lockSwap) co_await WaitForSeconds(kPollInterval);
}

Routine Board::CheckHint() {
    checkHintCall += 1;
    if (checkHintCall >= 2) {
        checkHintCall -= 1;
        co_return;
    }
    if (!configure().showHint || moveLeft < 1) co_return;
    HideHint();
    co_await WaitForPlayerTurn();
    if (FindHint()) {
        StartRoutine(ShowHint());
        checkHintCall -= 1;
        co_return;
    }
    if (!engine::Find(kNoMatchesPopup)) co_await Regenerate();
    checkHintCall -= 1;
}

Routine Board::Regenerate() {
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    lockSwap = true;
    PlaySound(BoardSound::POPUP_NO_MATCHES);
    if (noMatchesPopup) noMatchesPopup->OpenPopup();
    co_await WaitForSeconds(1.0);
    ClosePopup(kNoMatchesPopup);
    co_await WaitForSeconds(0.5);
    const auto& view = engine().camera;
    const Vec2 screen = engine().ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    const float outside = -2 * aspect * view.orthographicSize;
    engine().tweens.MoveTo(gameObject, {outside, 0, 0}, {.time = 0.5f, .ease = engine::Ease::OUT_BACK, .isLocal = true});
    co_await WaitForSeconds(0.5);
    // Some boards have no move whatever colours their cookies get (too few movable cookies):
    // after a bounded number of recolourings the level ends as lost instead of looping.
    bool found = false;
    for (int attempt = 0; attempt < kMaxRegenerateAttempts && !found; ++attempt) {
        NoMoveRegenerate();
        found = GetHintByColor();
        if (!found) co_await engine::EndOfFrame();
    }
    engine().tweens.MoveTo(gameObject, {0, 0, 0}, {.time = 0.5f, .ease = engine::Ease::OUT_BACK, .isLocal = true});
    co_await WaitForSeconds(0.5);
    if (!found) {
        engine::Log("Board: no move after {} recolourings; the level is lost", kMaxRegenerateAttempts);
        unplayable = true;
        lockSwap = false;
        OpenLosePopup();
        co_return;
    }
    state = GAME_STATE::WAITING_USER_SWAP;
    FindMatches();
}

Routine Board::ShowHint() {
    showHintCall += 1;
    if (showHintCall >= 2) {
        showHintCall -= 1;
        co_return;
    }
    if (!configure().showHint) co_return;
    co_await WaitForSeconds(configure().hintDelay);
    co_await WaitForPlayerTurn();
    for (Node* cell : nodes) {
        Item* piece = cell->item.get();
        if (!piece) continue;
        if (std::find(hintItems.begin(), hintItems.end(), engine::Ref<Item>(piece)) != hintItems.end()) continue;
        engine().tweens.Stop(piece->gameObject, kHintAnimation);
        piece->gameObject->localRotation = 0;
    }
    for (auto& piece : hintItems) {
        if (!piece) continue;
        engine::Ref<Item> shaken = piece;
        engine().tweens.ShakeRotation(piece->gameObject, 50,
                                      {.time = 1.0f, .ease = engine::Ease::OUT_BACK, .name = kHintAnimation,
                                       .onComplete = [this, shaken] {
                                           if (shaken) engine().tweens.RotateTo(shaken->gameObject, 0, {.time = 0.2f});
                                       }});
    }
    if (!hintItems.empty()) co_await WaitForSeconds(1.5);
    showHintCall -= 1;
    StartRoutine(CheckHint());
}

}  // namespace board
