/*
 * Runs the settings popup of the play scene, with music and sound switches, a way to the map, a
 * replay and a close button. The switches are complete widgets and need no handler here. Map and
 * replay share one SceneTransition, and replay differs only in leaving the level's number in
 * Configure first. Closing hands the board back to the player, undoing the hold that UISettings
 * placed on it when it opened the popup.
 */
#include "meta/play/ui_settings_popup.h"

#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;

// Once the level is being left, the buttons do nothing more.
void UISettingsPopup::GoToMap() {
    if (Transition::IsRunning()) return;
    if (auto* transition = toMap.get()) transition->PerformTransition();
}

// Repeats GoToMap's check so that a press during a running transition cannot change autoPopup. The
// number is written before the transition starts; if Configure or LevelLoader is absent, the
// player still goes to the map.
void UISettingsPopup::Replay() {
    if (Transition::IsRunning()) return;
    if (board::Configure::instance && board::LevelLoader::instance)
        board::Configure::instance->autoPopup = board::LevelLoader::instance->level;
    GoToMap();
}

// Gives the board back its waiting state, without which it would stay in OPENING_POPUP and the
// settings button would refuse further presses. GoToMap and Replay leave the state alone, since
// the level is being left.
void UISettingsPopup::CloseButtonClick() {
    if (board::Board* board = board::Board::Find()) board->state = board::GAME_STATE::WAITING_USER_SWAP;
}

namespace {
// clang-format off
constexpr Widget kSettingsLayout[] = {
    {.kind = Kind::MusicSwitch, .name = "MusicButton", .at = {-195, 5}, .size = {100, 100}},
    {.kind = Kind::SoundSwitch, .name = "SoundButton", .at = {-65, 5}, .size = {100, 100}},
    {.kind = Kind::IconButton, .name = "MapButton", .content = "UI/Buttons/home", .at = {65, 5},
     .size = {100, 100}},
    {.kind = Kind::IconButton, .name = "ReplayButton", .content = "UI/Buttons/replay", .at = {195, 5},
     .size = {100, 100}},
    {.kind = Kind::Label, .name = "MusicCaption", .content = "Music", .at = {-195, -78}, .size = {130, 40},
     .fontSize = 30, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "SoundCaption", .content = "Sound", .at = {-65, -78}, .size = {130, 40},
     .fontSize = 30, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "LevelsCaption", .content = "Levels", .at = {65, -78}, .size = {130, 40},
     .fontSize = 30, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "ReplayCaption", .content = "Replay", .at = {195, -78}, .size = {130, 40},
     .fontSize = 30, .skin = Skin::Frame},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on
}  // namespace

void UISettingsPopup::RegisterTemplate(Resources& resources) {
    PopupStyle style{.frame = PopupStyle::kSmallFrame, .size = PopupStyle::kSmallSize, .title = "Settings"};
    RegisterPopupTemplate(resources, kSettingsPopup, style, [](PopupBuilder& popup) {
        auto* settings = popup.root.AddComponent<UISettingsPopup>();
        auto* transition = popup.root.AddComponent<SceneTransition>();
        transition->scene = kMapScene;
        settings->toMap = transition;
        const Layout layout = popup.Add(kSettingsLayout);
        // The map and replay buttons get two handlers each, the click sound and then the action.
        // The sound is bound separately, so it does not depend on whether the action goes ahead.
        layout.OnClick("MapButton", PlayButtonClick);
        layout.OnClick("MapButton", *settings, &UISettingsPopup::GoToMap);
        layout.OnClick("ReplayButton", PlayButtonClick);
        layout.OnClick("ReplayButton", *settings, &UISettingsPopup::Replay);
        layout.OnClick("CloseButton", *settings, &UISettingsPopup::CloseButtonClick);
    });
}

}  // namespace meta
