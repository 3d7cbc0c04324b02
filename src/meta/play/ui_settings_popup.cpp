#include "meta/play/ui_settings_popup.h"

#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/setting_switch_button.h"
#include "meta/ui/transition.h"

namespace meta {

using namespace engine;

// Once the level is being left, the buttons do nothing more.
void UISettingsPopup::GoToMap() {
    if (Transition::IsRunning()) return;
    if (auto* transition = toMap.get()) transition->PerformTransition();
}

void UISettingsPopup::Replay() {
    if (Transition::IsRunning()) return;
    if (board::Configure::instance && board::LevelLoader::instance)
        board::Configure::instance->autoPopup = board::LevelLoader::instance->level;
    GoToMap();
}

void UISettingsPopup::CloseButtonClick() {
    if (board::Board* board = board::Board::Find()) board->state = board::GAME_STATE::WAITING_USER_SWAP;
}

void UISettingsPopup::RegisterTemplate(Resources& resources) {
    PopupStyle style{.frame = PopupStyle::kSmallFrame, .size = PopupStyle::kSmallSize, .title = "Settings"};
    RegisterPopupTemplate(resources, kSettingsPopup, style, [](PopupBuilder& popup) {
        auto* settings = popup.root.AddComponent<UISettingsPopup>();
        auto* transition = popup.root.AddComponent<SceneTransition>();
        transition->scene = kLeaveLevelScene;
        settings->toMap = transition;
        Ref<UISettingsPopup> self = settings;
        const auto bind = [self](void (UISettingsPopup::*handler)()) {
            return [self, handler] {
                if (auto* s = self.get()) (s->*handler)();
            };
        };
        MusicButton::Create(popup.root, {-195, -5});
        SoundButton::Create(popup.root, {-65, -5});
        AnimatedButton* map = AnimatedButton::Create(popup.root, "MapButton", "UI/Buttons/home", {65, -5}, {80, 80});
        map->onClick.push_back(PlayButtonClick);
        map->onClick.push_back(bind(&UISettingsPopup::GoToMap));
        AnimatedButton* replay =
            AnimatedButton::Create(popup.root, "ReplayButton", "UI/Buttons/replay", {195, -5}, {80, 80});
        replay->onClick.push_back(PlayButtonClick);
        replay->onClick.push_back(bind(&UISettingsPopup::Replay));
        const char* captions[] = {"Music", "Sound", "Levels", "Replay"};
        for (int k = 0; k < 4; ++k)
            OnFrame(popup.AddText(std::string(captions[k]) + "Caption", captions[k],
                                  {-195 + 130.f * static_cast<float>(k), -80}, 28, {130, 40}));
        popup.AddCloseButton()->onClick.push_back(bind(&UISettingsPopup::CloseButtonClick));
    });
}

}  // namespace meta
