/*
 * Presents the result of a won level and leads back to the map. The builder in RegisterTemplate
 * creates the widgets and links them; Start reads stars and score from the board, fills in the
 * texts, hides the stars and the button, and adds a life. ShowStars then reveals the earned stars
 * one after another and finally brings the button back. Its click stores the next level's number
 * in Configure before the scene changes, so the number is in place when the map loads.
 */
#include "meta/play/ui_win_popup.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/configure.h"
#include "board/level_loader.h"
#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"
#include "meta/ui/widgets.h"
#include "progression/lives.h"

namespace meta {

using namespace engine;
using board::Configure;

namespace {
constexpr float kTransitionTime = 1.0f;

// Accepts null so that Start can pass its references on without testing each one.
void Show(Image* image, bool shown) {
    if (image) image->gameObject->SetActive(shown);
}
}  // namespace

// A missing board counts as no stars and a score of 0, a missing level as number 0, so the popup
// still opens with readable texts.
void UIWinPopup::Start() {
    const board::Board* board = board::Board::Find();
    const board::LevelLoader* level = board::LevelLoader::instance.get();
    Configure* settings = Configure::instance.get();
    const int stars = board ? board->star : 0;
    const int score = board ? board->score : 0;
    const int number = level ? level->level : 0;
    if (auto* label = levelText.get()) label->text = "Level " + std::to_string(number);
    Show(star1.get(), false);
    Show(star2.get(), false);
    Show(star3.get(), false);
    // The gold stars are switched off above, leaving the grey slots behind them visible until the
    // routine turns the earned ones on.
    StartRoutine(ShowStars(stars));
    // The label's parent is the button itself, so this hides the whole button. ShowStars switches
    // it on again at its end, which keeps the player here until the stars have played.
    if (auto* label = buttonText.get()) label->gameObject->parent()->SetActive(false);
    if (auto* label = bonusText.get()) {
        int bonus = 0;
        // The bonus is picked for display; nothing in this method adds it to the player's coins.
        // Without settings, or with no stars, it reads 0.
        if (settings) bonus = stars == 3 ? settings->bonus3Star : stars == 2 ? settings->bonus2Star
                              : stars == 1 ? settings->bonus1Star : 0;
        label->text = std::to_string(bonus);
    }
    if (auto* label = scoreText.get()) label->text = "Score: " + std::to_string(score);
    if (auto* label = cheerText.get())
        label->text = stars >= 3 ? "Delicious!" : stars == 2 ? "Sweet!" : "Well done!";
    // Stage 4 is the same last stage that the top strip shows at three stars; here it is used
    // whatever the number of stars.
    if (auto* picture = cake.get(); picture && level)
        picture->sprite = Configure::Cake("cake_" + std::to_string(level->cake) + "_4");
    if (!settings) return;
    // On the last level only the caption changes; the click still runs ContinueButtonClick. Coming
    // after the early return, this and the life below both need the settings.
    if (auto* label = buttonText.get(); label && number == settings->maxLevel) label->text = "Close";
    // The life is added as the popup starts and not on the click, so it does not depend on how the
    // player leaves.
    if (auto lives = progression::Lives::ForRun()) lives->AddLife(1, progression::Lives::Now());
}

// The number chooses the sound alone, and anything other than 1 or 2 plays the third. The star to
// show comes in as a pointer, and a null one skips the sound and the burst too.
void UIWinPopup::RevealStar(Image* star, int number) {
    if (!star) return;
    star->gameObject->SetActive(true);
    if (auto* audio = AudioManager::instance.get()) {
        if (number == 1) audio->Star1Audio();
        else if (number == 2) audio->Star2Audio();
        else audio->Star3Audio();
    }
    // The burst becomes a child of the popup, so it goes away with it, and is then placed over the
    // star. The test covers an effect that could not be created.
    if (GameObject* burst = engine().Instantiate(Configure::StarExplode(), gameObject))
        ShowOnCanvas(*burst, *star->gameObject, kStarBurstSize);
}

// With three stars they appear after 1.0, 1.5 and 2.0 seconds and the button after 4.0. With one
// star or none the button comes after 3.0, since the half-second pauses belong to the second and
// third star.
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

// Winning level 12 stores 13. If either singleton is missing, the old value stays.
void UIWinPopup::MapAutoPopup() {
    if (Configure::instance && board::LevelLoader::instance)
        Configure::instance->autoPopup = board::LevelLoader::instance->level + 1;
}

// A second click during the transition is dropped, so the scene change is not started twice.
void UIWinPopup::ContinueButtonClick() {
    if (Transition::IsRunning()) return;  // already on the way out
    MapAutoPopup();
    Transition::LoadLevel(kMapScene, kTransitionTime, Color::Black());
}

// The widget table is a local inside the builder, not a constant like the other layouts, because
// the gold star's path comes from a call at run time.
void UIWinPopup::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kWinPopup, {.title = "Level"}, [](PopupBuilder& popup) {
        auto* win = popup.root.AddComponent<UIWinPopup>();
        // The popup's own title serves as the level label: it is built as "Level", and Start
        // replaces it with, for example, "Level 12".
        win->levelText = popup.title;
        const std::string gold = Configure::StarGold();
        // clang-format off
        const Widget widgets[] = {
            {.kind = Kind::Image, .name = "Star1Slot", .content = "UI/Map/star_grey", .at = {-180, 225},
             .size = {150, 150}},
            {.kind = Kind::Image, .name = "Star1", .parent = "Star1Slot", .content = gold, .size = {150, 150}},
            {.kind = Kind::Image, .name = "Star2Slot", .content = "UI/Map/star_grey", .at = {0, 265},
             .size = {190, 190}},
            {.kind = Kind::Image, .name = "Star2", .parent = "Star2Slot", .content = gold, .size = {190, 190}},
            {.kind = Kind::Image, .name = "Star3Slot", .content = "UI/Map/star_grey", .at = {180, 225},
             .size = {150, 150}},
            {.kind = Kind::Image, .name = "Star3", .parent = "Star3Slot", .content = gold, .size = {150, 150}},
            {.kind = Kind::Label, .name = "Cheer", .at = {0, 105}, .size = {560, 90}, .fontSize = 64, .skin = Skin::Word},
            {.kind = Kind::Image, .name = "Cake", .at = {0, -10}, .size = {170, 170}},
            {.kind = Kind::Label, .name = "ScoreText", .at = {0, -120}, .size = {580, 80}, .fontSize = 56,
             .skin = Skin::Frame},
            {.kind = Kind::Image, .name = "Coin", .content = "UI/Icons/coin", .at = {-50, -190}, .size = {64, 64}},
            {.kind = Kind::Label, .name = "BonusText", .content = "0", .at = {40, -190}, .size = {140, 70},
             .fontSize = 48, .skin = Skin::Frame},
            {.kind = Kind::Button, .name = "ContinueButton", .content = "Continue", .at = {0, -300},
             .size = {300, 100}, .skin = "green"},
        };
        // clang-format on
        const Layout layout = popup.Add(widgets);
        win->star1 = layout.Get<Image>("Star1");
        win->star2 = layout.Get<Image>("Star2");
        win->star3 = layout.Get<Image>("Star3");
        win->cake = layout.Get<Image>("Cake");
        win->cheerText = layout.Get<Text>("Cheer");
        win->scoreText = layout.Get<Text>("ScoreText");
        win->bonusText = layout.Get<Text>("BonusText");
        // Keeps the caption inside the button rather than the button. Start and ShowStars rely on
        // this when they reach the button through the caption's parent.
        win->buttonText = layout.Find("ContinueButton")->FindChild("Text")->GetComponent<Text>();
        layout.OnClick("ContinueButton", *win, &UIWinPopup::ContinueButtonClick);
    });
}

}  // namespace meta
