#include "meta/play/ui_settings.h"

#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/animated_button.h"

namespace meta {

using namespace engine;

UISettings* UISettings::Create(GameObject& canvas) {
    AnimatedButton* button = AnimatedButton::Create(canvas, "SettingsButton", "UI/Buttons/settings", {0, 0}, {96, 96});
    GameObject* object = button->gameObject;
    object->anchor = {1, 0};
    object->localPosition = {-64, 80};
    auto* settings = object->AddComponent<UISettings>();
    settings->settingsPopup = object->AddComponent<PopupOpener>(kSettingsPopup);
    Ref<UISettings> self = settings;
    button->onClick.push_back([self] {
        if (auto* s = self.get()) s->SettingsClick();
    });
    return settings;
}

void UISettings::Start() {
    if (!board) board = board::Board::Find();
}

void UISettings::SettingsClick() {
    board::Board* playing = board.get();
    if (!playing || playing->state != board::GAME_STATE::WAITING_USER_SWAP) return;
    PlayButtonClick();
    if (auto* popup = settingsPopup.get()) popup->OpenPopup();
    playing->state = board::GAME_STATE::OPENING_POPUP;
}

}  // namespace meta
