/*
 * Runs the popup shown when a level is lost. Start fills in the missed targets and the prices, and
 * each button leads to one of two ends: the board is put back into play with new moves, or the
 * shared transition goes to the map. Both paid choices go through Pay, which charges at most once
 * per popup. Replay and skip first leave a level number in Configure's autoPopup and then leave by
 * the same route as the exit button.
 */
#include "meta/play/ui_lose_popup.h"

#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "engine/components.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/play/ui_target.h"
#include "meta/play/ui_top.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {
// Counts as 0 without GameData, so the label still has something to show.
int Coins() {
    return GameData::instance ? GameData::instance->playerCoin : 0;
}
int Level() {
    return board::LevelLoader::instance ? board::LevelLoader::instance->level : 0;
}
}  // namespace

namespace {
constexpr const char* kNoMoveTitle = "No move left";
// A board no recolouring can give a move: five more moves would be charged for nothing.
bool BoardUnplayable() {
    // With no board the answer is false, and the offer of more moves stays visible.
    const board::Board* board = board::Board::Find();
    return board && board->unplayable;
}
}  // namespace

// When AddTargetRow reports no row, the "Missing" heading is hidden as well, so it does not stand
// over nothing.
void UILosePopup::Start() {
    // What was missing: the targets not met, with how many were still to go.
    if (!UITarget::AddTargetRow(*gameObject, {0, 238}, true))
        if (GameObject* heading = gameObject->FindChild("Missing")) heading->SetActive(false);
    // The coin and the price are separate widgets, not children of the button, so each of the
    // three must be hidden by name.
    if (BoardUnplayable()) {
        for (const char* part : {"KeepButton", "KeepCoin", "KeepCost"})
            if (GameObject* shown = gameObject->FindChild(part)) shown->SetActive(false);
        // The moves are not what ran out: say why the level ends.
        if (auto* label = title.get()) label->text = kNoMoveTitle;
    }
    // Shows the real balance right away in place of the layout's "0".
    LateUpdate();
    // Without Configure the price labels stay blank, and both paid buttons do nothing.
    if (!Configure::instance) return;
    if (auto* label = keepCost.get()) label->text = std::to_string(Configure::instance->keepPlayingCost);
    if (auto* label = skipCost.get()) label->text = std::to_string(Configure::instance->skipLevelCost);
}

void UILosePopup::LateUpdate() {
    if (auto* label = coinText.get()) label->text = std::to_string(Coins());
}

// Once the level is being left, the buttons do nothing more.
void UILosePopup::ExitButtonClick() {
    if (Transition::IsRunning()) return;
    if (auto* transition = toMap.get()) transition->PerformTransition();
}

void UILosePopup::ReplayButtonClick() {
    // ExitButtonClick makes the same check, but it is needed here too: a press while a skip is
    // already leaving would otherwise replace the next level's number with this one's.
    if (Transition::IsRunning()) return;
    if (Configure::instance) Configure::instance->autoPopup = Level();
    ExitButtonClick();
}

// Callers must do their work only on true. False covers more than a lack of coins: it is also
// given after an earlier payment, without GameData, or while a transition runs, and in those cases
// the shop stays shut.
bool UILosePopup::Pay(int cost) {
    if (settled || !GameData::instance || Transition::IsRunning()) return false;
    // Having exactly the cost is enough: 50 coins pay a cost of 50 and leave 0. A refusal here
    // does not set the flag, so the player can try again after the shop.
    if (Coins() < cost) {
        if (auto* shop = shopPopup.get()) shop->OpenPopup();
        return false;
    }
    // Shared by both paid buttons, so paying for moves also rules out paying for a skip in the
    // same popup.
    settled = true;
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    GameData::instance->SavePlayerCoin(Coins() - cost);
    return true;
}

void UILosePopup::KeepButtonClick() {
    // The order matters: Pay comes last because it takes the coins, so a board that cannot be
    // played is turned away before anything is charged.
    if (!Configure::instance || BoardUnplayable() || !Pay(Configure::instance->keepPlayingCost)) return;
    if (board::Board* board = board::Board::Find()) {
        // Sets the count instead of adding to it, then has the top strip follow.
        board->moveLeft = UITop::kKeepPlayingMoves;
        if (auto* top = dynamic_cast<UITop*>(board->UITop.get())) top->Set5Moves();
        // The lost flag and the state are both undone; the board needs the two to agree before
        // play goes on.
        board->levelLost = false;
        board->state = board::GAME_STATE::WAITING_USER_SWAP;
        board->checkHintCall = 0;
        board->Hint();
    }
    // The window is on this object; one already on its way out is left alone.
    if (auto* window = gameObject->GetComponent<Popup>(); window && !gameObject->IsPendingDestroy())
        window->Close();
}

void UILosePopup::SkipButtonClick() {
    if (!Configure::instance || !Pay(Configure::instance->skipLevelCost)) return;
    // Done before the transition, while the scene and its board still exist.
    if (board::Board* board = board::Board::Find()) board->SaveLevelInfo();
    // Skipping level 7 leaves 8 here, where a replay would leave 7.
    Configure::instance->autoPopup = Level() + 1;
    ExitButtonClick();
}

namespace {
// clang-format off
constexpr Widget kLoseLayout[] = {
    {.kind = Kind::Label, .name = "Missing", .content = "Still to go", .at = {0, 300}, .size = {500, 50},
     .fontSize = 34, .skin = Skin::Frame},
    {.kind = Kind::Image, .name = "CoinIcon", .content = "UI/Icons/coin", .at = {-50, 155}, .size = {52, 52}},
    {.kind = Kind::Label, .name = "CoinText", .content = "0", .at = {40, 155}, .size = {160, 60},
     .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "KeepButton", .content = "+5 Moves", .at = {0, 55}, .size = {340, 100},
     .skin = "green"},
    {.kind = Kind::Image, .name = "KeepCoin", .content = "UI/Icons/coin", .at = {-40, -18}, .size = {44, 44}},
    {.kind = Kind::Label, .name = "KeepCost", .at = {30, -18}, .size = {120, 56},
     .fontSize = 34, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "SkipButton", .content = "Skip level", .at = {0, -108}, .size = {340, 100},
     .skin = "orange"},
    {.kind = Kind::Image, .name = "SkipCoin", .content = "UI/Icons/coin", .at = {-40, -181},
     .size = {44, 44}},
    {.kind = Kind::Label, .name = "SkipCost", .at = {30, -181}, .size = {120, 56},
     .fontSize = 34, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "ReplayButton", .content = "Replay", .at = {-140, -312}, .size = {250, 90},
     .skin = "blue"},
    {.kind = Kind::Button, .name = "ExitButton", .content = "Exit", .at = {140, -312}, .size = {250, 90},
     .skin = "red"},
};
// clang-format on
}  // namespace

// The single SceneTransition made here serves exit, replay and skip alike. The widget names tie
// the layout to the lookups below and to those in Start, so renaming one means changing both.
void UILosePopup::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kLosePopup, {.title = "Out of moves"}, [](PopupBuilder& popup) {
        auto* lose = popup.root.AddComponent<UILosePopup>();
        // Kept so that Start can change the title when the board is unplayable.
        lose->title = popup.title;
        auto* transition = popup.root.AddComponent<SceneTransition>();
        transition->scene = kMapScene;
        lose->toMap = transition;
        lose->shopPopup = popup.root.AddComponent<PopupOpener>(kShopPopup);

        const Layout layout = popup.Add(kLoseLayout);
        lose->coinText = layout.Get<Text>("CoinText");
        lose->keepCost = layout.Get<Text>("KeepCost");
        lose->skipCost = layout.Get<Text>("SkipCost");
        layout.OnClick("KeepButton", *lose, &UILosePopup::KeepButtonClick);
        layout.OnClick("SkipButton", *lose, &UILosePopup::SkipButtonClick);
        layout.OnClick("ReplayButton", *lose, &UILosePopup::ReplayButtonClick);
        layout.OnClick("ExitButton", *lose, &UILosePopup::ExitButtonClick);
    });
}

}  // namespace meta
