/*
 * Creates the settings button on the canvas and, on a press, opens the settings popup if the board
 * is waiting for a swap.
 */
#include "meta/play/ui_settings.h"

#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;

namespace {
constexpr Widget kSettingsButton[] = {{.kind = Kind::IconButton, .name = "SettingsButton",
                                       .content = "UI/Buttons/settings", .anchor = Anchor::BottomRight,
                                       .at = {0, 16}, .size = {96, 96}, .margin = 16}};
}  // namespace

UISettings* UISettings::Create(GameObject& canvas) {
    const Layout layout = BuildLayout(canvas, kSettingsButton);
    GameObject* object = layout.Find("SettingsButton");
    auto* settings = object->AddComponent<UISettings>();
    settings->settingsPopup = object->AddComponent<PopupOpener>(kSettingsPopup);
    layout.OnClick("SettingsButton", *settings, &UISettings::SettingsClick);
    return settings;
}

// Keeps a board that was set beforehand and searches only when there is none.
void UISettings::Start() {
    if (!board) board = board::Board::Find();
}

void UISettings::SettingsClick() {
    board::Board* playing = board.get();
    // A press at any other time is dropped without a click sound.
    if (!playing || playing->state != board::GAME_STATE::WAITING_USER_SWAP) return;
    PlayButtonClick();
    if (auto* popup = settingsPopup.get()) popup->OpenPopup();
    // Holds the board, and also makes the check above refuse a second press until the popup's
    // close button restores the state.
    playing->state = board::GAME_STATE::OPENING_POPUP;
}

}  // namespace meta
