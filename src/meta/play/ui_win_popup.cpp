#include "meta/play/ui_win_popup.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"

namespace meta {

using namespace engine;
using board::Configure;

namespace {
constexpr float kTransitionTime = 1.0f;

void Show(Image* image, bool shown) {
    if (image) image->gameObject->SetActive(shown);
}
}  // namespace

void UIWinPopup::Start() {
    const board::Board* board = board::Board::Find();
    const board::LevelLoader* level = board::LevelLoader::instance;
    Configure* settings = Configure::instance;
    const int stars = board ? board->star : 0;
    const int score = board ? board->score : 0;
    const int number = level ? level->level : 0;
    if (auto* label = levelText.get()) label->text = "Level " + std::to_string(number);
    Show(star1.get(), false);
    Show(star2.get(), false);
    Show(star3.get(), false);
    StartRoutine(ShowStars(stars));
    if (auto* label = buttonText.get()) label->gameObject->parent()->SetActive(false);
    if (auto* label = bonusText.get()) {
        int bonus = 0;
        if (settings) bonus = stars == 3 ? settings->bonus3Star : stars == 2 ? settings->bonus2Star
                              : stars == 1 ? settings->bonus1Star : 0;
        label->text = std::to_string(bonus);
    }
    if (auto* label = scoreText.get()) label->text = "Score: " + std::to_string(score);
    if (auto* picture = cake.get(); picture && level)
        picture->sprite = Configure::Cake("cake_" + std::to_string(level->cake) + "_4");
    if (!settings) return;
    if (auto* label = buttonText.get(); label && number == settings->maxLevel) label->text = "Close";
    settings->life = std::min(settings->life + 1, settings->maxLife);
}

void UIWinPopup::RevealStar(Image* star, int number) {
    if (!star) return;
    star->gameObject->SetActive(true);
    if (auto* audio = AudioManager::instance.get()) {
        if (number == 1) audio->Star1Audio();
        else if (number == 2) audio->Star2Audio();
        else audio->Star3Audio();
    }
    if (GameObject* burst = engine().Instantiate(Configure::StarExplode(), gameObject))
        ShowOnCanvas(*burst, *star->gameObject, kStarBurstSize);
}

Routine UIWinPopup::ShowStars(int stars) {
    co_await WaitForSeconds(1.0);
    if (stars >= 1) RevealStar(star1.get(), 1);
    if (stars >= 2) {
        co_await WaitForSeconds(0.5);
        RevealStar(star2.get(), 2);
    }
    if (stars >= 3) {
        co_await WaitForSeconds(0.5);
        RevealStar(star3.get(), 3);
    }
    co_await WaitForSeconds(1.0);
    co_await WaitForSeconds(1.0);
    if (auto* label = buttonText.get()) label->gameObject->parent()->SetActive(true);
}

void UIWinPopup::MapAutoPopup() {
    if (Configure::instance && board::LevelLoader::instance)
        Configure::instance->autoPopup = board::LevelLoader::instance->level + 1;
}

void UIWinPopup::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kWinPopup, {.title = "Level"}, [](PopupBuilder& popup) {
        auto* win = popup.root.AddComponent<UIWinPopup>();
        win->levelText = popup.title;
        Ref<Image>* stars[] = {&win->star1, &win->star2, &win->star3};
        const Vec3 places[] = {{-165, 230}, {0, 265}, {165, 230}};
        const float sizes[] = {130, 160, 130};
        for (int k = 0; k < 3; ++k) {
            const std::string name = "Star" + std::to_string(k + 1);
            Image* slot = popup.AddImage(name + "Slot", "UI/Map/star_grey", places[k], {sizes[k], sizes[k]});
            *stars[k] = AddPicture(*slot->gameObject, name, Configure::StarGold(), {0, 0}, {sizes[k], sizes[k]});
        }
        win->cake = popup.AddImage("Cake", "", {0, 40}, {220, 220});
        win->scoreText = OnFrame(popup.AddText("ScoreText", "", {0, -115}, 44));
        popup.AddImage("Coin", "UI/Icons/coin", {-50, -190}, {64, 64});
        win->bonusText = OnFrame(popup.AddText("BonusText", "0", {40, -190}, 48, {140, 70}));
        Ref<UIWinPopup> target = win;
        AnimatedButton* next = popup.AddButton("ContinueButton", "Continue", "green", {0, -300}, [target] {
            if (Transition::IsRunning()) return;  // already on the way out
            if (auto* w = target.get()) w->MapAutoPopup();
            Transition::LoadLevel(kLeaveLevelScene, kTransitionTime, Color::Black());
        });
        win->buttonText = next->gameObject->FindChild("Text")->GetComponent<Text>();
    });
}

}  // namespace meta
