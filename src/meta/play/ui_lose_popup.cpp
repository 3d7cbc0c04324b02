#include "meta/play/ui_lose_popup.h"

#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/play/ui_top.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {
int Coins() { return GameData::instance ? GameData::instance->playerCoin : 0; }
int Level() { return board::LevelLoader::instance ? board::LevelLoader::instance->level : 0; }
}  // namespace

void UILosePopup::Start() {
    if (auto* label = coinText.get()) label->text = std::to_string(Coins());
    if (!Configure::instance) return;
    if (auto* label = keepCost.get()) label->text = std::to_string(Configure::instance->keepPlayingCost);
    if (auto* label = skipCost.get()) label->text = std::to_string(Configure::instance->skipLevelCost);
}

// Once the level is being left, the buttons do nothing more.
void UILosePopup::ExitButtonClick() {
    if (Transition::IsRunning()) return;
    if (auto* transition = toMap.get()) transition->PerformTransition();
}

void UILosePopup::ReplayButtonClick() {
    if (Transition::IsRunning()) return;
    if (Configure::instance) Configure::instance->autoPopup = Level();
    ExitButtonClick();
}

bool UILosePopup::Pay(int cost) {
    if (settled || !GameData::instance || Transition::IsRunning()) return false;
    if (Coins() < cost) {
        if (auto* shop = shopPopup.get()) shop->OpenPopup();
        return false;
    }
    settled = true;
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    GameData::instance->SavePlayerCoin(Coins() - cost);
    if (auto* label = coinText.get()) label->text = std::to_string(Coins());
    return true;
}

void UILosePopup::KeepButtonClick() {
    if (!Configure::instance || !Pay(Configure::instance->keepPlayingCost)) return;
    if (board::Board* board = board::Board::Find()) {
        board->moveLeft = UITop::kKeepPlayingMoves;
        if (auto* top = dynamic_cast<UITop*>(board->UITop.get())) top->Set5Moves();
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
    if (board::Board* board = board::Board::Find()) board->SaveLevelInfo();
    Configure::instance->autoPopup = Level() + 1;
    ExitButtonClick();
}

void UILosePopup::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kLosePopup, {.title = "Out of moves"}, [](PopupBuilder& popup) {
        auto* lose = popup.root.AddComponent<UILosePopup>();
        auto* transition = popup.root.AddComponent<SceneTransition>();
        transition->scene = kLeaveLevelScene;
        lose->toMap = transition;
        lose->shopPopup = popup.root.AddComponent<PopupOpener>(kShopPopup);

        popup.AddImage("CoinIcon", "UI/Icons/coin", {-60, 250}, {64, 64});
        lose->coinText = OnFrame(popup.AddText("CoinText", "0", {40, 250}, 48, {160, 70}));
        Ref<UILosePopup> self = lose;
        const auto bind = [self](void (UILosePopup::*handler)()) {
            return [self, handler] {
                if (auto* l = self.get()) (l->*handler)();
            };
        };
        popup.AddButton("KeepButton", "+5 Moves", "green", {0, 120}, bind(&UILosePopup::KeepButtonClick),
                        {340, 100});
        popup.AddImage("KeepCoin", "UI/Icons/coin", {-40, 45}, {48, 48});
        lose->keepCost = OnFrame(popup.AddText("KeepCost", "", {30, 45}, 38, {120, 60}));
        popup.AddButton("SkipButton", "Skip level", "orange", {0, -60}, bind(&UILosePopup::SkipButtonClick),
                        {340, 100});
        popup.AddImage("SkipCoin", "UI/Icons/coin", {-40, -135}, {48, 48});
        lose->skipCost = OnFrame(popup.AddText("SkipCost", "", {30, -135}, 38, {120, 60}));
        popup.AddButton("ReplayButton", "Replay", "blue", {-140, -280}, bind(&UILosePopup::ReplayButtonClick),
                        {250, 90});
        popup.AddButton("ExitButton", "Exit", "red", {140, -280}, bind(&UILosePopup::ExitButtonClick), {250, 90});
    });
}

}  // namespace meta
