/*
 * Fills the level popup from the loaded level and the player's save, and carries the player's
 * booster choices to the play scene. RegisterTemplate builds the widgets and wires them to the
 * controller; Start then reads the level loader, GameData and Configure to set every slot. Taps
 * flip flags that live in Configure, not in the popup, so the choice outlasts it. Booster numbers
 * run from 1 to 3 in the calls and the widget names, while the arrays behind them are indexed with
 * n - 1.
 */
#include "meta/map/ui_level_popup.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "board/play_seams.h"
#include "engine/components.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/life.h"
#include "meta/map/map_scene.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/transition.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {

// Where begin booster n's owned count, unlock level and switch live.
struct BeginBoosterRule {
    // Pointers to members let one loop or one handler serve all three boosters: the rule says
    // which field to use, and the current GameData or Configure instance is supplied at the point
    // of use.
    int GameData::*owned;
    int Configure::*unlockLevel;
    bool Configure::*switchedOn;
};
// The order here is the booster numbering. It has to agree with the layout's slots,
// kTutorialLevels and kBeginBoosterPopups, which are indexed by the same n - 1.
constexpr BeginBoosterRule kRules[UILevelPopup::kBeginBoosters] = {
    {&GameData::beginFiveMoves, &Configure::beginFiveMovesLevel, &Configure::beginFiveMoves},
    {&GameData::beginRainbow, &Configure::beginRainbowLevel, &Configure::beginRainbow},
    {&GameData::beginBombBreaker, &Configure::beginBombBreakerLevel, &Configure::beginBombBreaker},
};

// Does no range check of its own, so n must already be known to lie between 1 and kBeginBoosters.
// Without GameData nothing counts as owned.
int Owned(int n) {
    return GameData::instance ? GameData::instance.get()->*kRules[n - 1].owned : 0;
}
int Level() {
    return board::LevelLoader::instance ? board::LevelLoader::instance->level : 0;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}
// Switches the image's whole object rather than the component, so its children appear and vanish
// with it.
void Show(const Ref<Image>& image, bool shown) {
    if (auto* i = image.get()) i->gameObject->SetActive(shown);
}
void Write(const Ref<Text>& label, const std::string& text) {
    if (auto* l = label.get()) l->text = text;
}

constexpr std::size_t kTargetLineWidth = 30;  // characters of the target text per line

// One begin booster's slot: its icon (the button), the count on a badge, the plus while
// none is owned, the tick while switched on, and the lock below its level.
#define PEMMORA_BEGIN_BOOSTER(n, x, icon)                                                                   \
    {.name = "Booster" #n "Slot", .at = {x, -150}, .size = {120, 120}},                                     \
        {.kind = Kind::IconButton,                                                                          \
         .name = "BeginBooster" #n,                                                                         \
         .parent = "Booster" #n "Slot",                                                                     \
         .content = icon,                                                                                   \
         .size = {116, 116}},                                                                               \
        {.kind = Kind::Image,                                                                               \
         .name = "Count" #n,                                                                                \
         .parent = "Booster" #n "Slot",                                                                     \
         .content = "UI/Icons/badge",                                                                       \
         .anchor = Anchor::TopRight,                                                                        \
         .size = {46, 46},                                                                                  \
         .margin = -8},                                                                                     \
        {.kind = Kind::Label, .name = "Number" #n, .parent = "Count" #n, .size = {46, 40}, .fontSize = 26}, \
        {.kind = Kind::Image,                                                                               \
         .name = "Add" #n,                                                                                  \
         .parent = "Booster" #n "Slot",                                                                     \
         .content = "UI/Icons/add",                                                                         \
         .anchor = Anchor::BottomRight,                                                                     \
         .size = {46, 46},                                                                                  \
         .margin = -8},                                                                                     \
        {.kind = Kind::Image,                                                                               \
         .name = "Tick" #n,                                                                                 \
         .parent = "Booster" #n "Slot",                                                                     \
         .content = "UI/Icons/tick",                                                                        \
         .anchor = Anchor::TopRight,                                                                        \
         .size = {52, 52},                                                                                  \
         .margin = -10},                                                                                    \
        {.kind = Kind::Image,                                                                               \
         .name = "Locked" #n,                                                                               \
         .parent = "Booster" #n "Slot",                                                                     \
         .content = "UI/Icons/lock",                                                                        \
         .at = {0, 14},                                                                                     \
         .size = {76, 76}},                                                                                 \
    {                                                                                                       \
        .kind = Kind::Label, .name = "LockedText" #n, .parent = "Locked" #n, .at = {0, -70},                \
        .size = {170, 64}, .fontSize = 24, .skin = Skin::Frame                                              \
    }

// clang-format off
constexpr Widget kLevelLayout[] = {
    {.kind = Kind::Image, .name = "Star1Slot", .content = "UI/Map/star_grey", .at = {-135, 245}, .size = {100, 100}},
    {.kind = Kind::Image, .name = "Star1", .parent = "Star1Slot", .content = "UI/Map/star_gold", .size = {100, 100}},
    {.kind = Kind::Image, .name = "Star2Slot", .content = "UI/Map/star_grey", .at = {0, 275}, .size = {126, 126}},
    {.kind = Kind::Image, .name = "Star2", .parent = "Star2Slot", .content = "UI/Map/star_gold", .size = {126, 126}},
    {.kind = Kind::Image, .name = "Star3Slot", .content = "UI/Map/star_grey", .at = {135, 245}, .size = {100, 100}},
    {.kind = Kind::Image, .name = "Star3", .parent = "Star3Slot", .content = "UI/Map/star_gold", .size = {100, 100}},
    {.kind = Kind::Image, .name = "Cake", .at = {0, 105}, .size = {190, 190}},
    {.kind = Kind::Label, .name = "TargetText", .at = {0, -18}, .size = {560, 76}, .fontSize = 30,
     .skin = Skin::Frame},
    PEMMORA_BEGIN_BOOSTER(1, -170, "UI/Boosters/begin_five_moves"),
    PEMMORA_BEGIN_BOOSTER(2, 0, "UI/Boosters/begin_rainbow"),
    PEMMORA_BEGIN_BOOSTER(3, 170, "UI/Boosters/begin_bomb_breaker"),
    {.kind = Kind::Button, .name = "PlayButton", .content = "Play", .at = {0, -308}, .size = {320, 110},
     .fontSize = 48, .skin = "green"},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on
#undef PEMMORA_BEGIN_BOOSTER

}  // namespace

// The range test comes first because the table lookup after it relies on short-circuiting. An
// invalid n or an absent Configure both read as switched off.
bool UILevelPopup::SwitchedOn(int n) {
    return n >= 1 && n <= kBeginBoosters && Configure::instance &&
           Configure::instance.get()->*kRules[n - 1].switchedOn;
}

// Cake 3 asks for "cake_3_4", while 0 or a negative number asks for "cake_1_4".
std::string UILevelPopup::CakeOf(int cake) {
    return Configure::Cake("cake_" + std::to_string(cake < 1 ? 1 : cake) + "_4");
}

// Expects the level loader to hold the chosen level already, since number, stars, cake, targets
// and booster locks are all derived from it here and are not refreshed later.
void UILevelPopup::Start() {
    const int level = Level();
    Configure* settings = Configure::instance.get();
    Write(levelText, "Level " + std::to_string(level));
    // Configure outlives the popup, so switches left on from an earlier choice are cleared here;
    // otherwise they would apply to this level while the ticks below are hidden.
    if (settings)
        for (const auto& rule : kRules) settings->*rule.switchedOn = false;
    const int stars = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    // Each gold star is a child lying on a grey one, so hiding it uncovers the grey. With 2 stars
    // only the third gold star is hidden.
    Show(star1, stars >= 1);
    Show(star2, stars >= 2);
    Show(star3, stars >= 3);
    if (const board::LevelLoader* loader = board::LevelLoader::instance.get()) {
        if (auto* picture = cake.get()) picture->sprite = CakeOf(loader->cake);
        Write(targetText, WrapWords(loader->targetText, kTargetLineWidth));
    }
    for (int n = 1; n <= kBeginBoosters; ++n) {
        BeginBooster& slot = beginBoosters[n - 1];
        // Without settings the unlock level is 0, which leaves the boosters available from level 0
        // on.
        const int unlock = settings ? settings->*kRules[n - 1].unlockLevel : 0;
        // The unlock level itself counts as unlocked: with unlock 10, level 9 shows the lock and
        // level 10 shows the booster.
        slot.avaialbe = unlock <= level;
        Show(slot.tick, false);
        Show(slot.locked, !slot.avaialbe);
        if (slot.avaialbe) {
            const int count = Owned(n);
            // A count below zero is written as 0, and the same threshold decides the plus, so the
            // two agree.
            Write(slot.number, std::to_string(count < 1 ? 0 : count));
            Show(slot.add, count < 1);
            continue;
        }
        Write(slot.number, "0");
        // The label's parent is the badge image, so this removes the badge together with its
        // number.
        if (auto* label = slot.number.get()) label->gameObject->parent()->SetActive(false);
        Show(slot.add, false);
        // The icon and the lock are siblings under the slot, so hiding the icon leaves the lock
        // and its text visible.
        Show(slot.booster, false);
        Write(slot.lockedText, "Require\nLevel " + std::to_string(unlock));
    }
}

// A tap either flips the booster's switch or, when there is nothing to switch, leads to its buy
// popup. BeginBoosterBought calls this as well, so its effects also follow a purchase.
void UILevelPopup::BeginBoosterClick(int n) {
    // The availability flag is set in Start, so taps before that, and taps on a locked booster,
    // end here without a sound.
    if (n < 1 || n > kBeginBoosters || !beginBoosters[n - 1].avaialbe) return;
    BeginBooster& slot = beginBoosters[n - 1];
    board::Tutorial* tutorial = board::Tutorial::instance.get();
    // Using a booster closes the tutorial only when it is the one being introduced: booster 2 does
    // so on level 20, but not on level 10.
    if (tutorial && tutorial->step == 1 && Level() == kTutorialLevels[n - 1]) tutorial->SelfDisactive();
    ButtonClickAudio();
    Configure* settings = Configure::instance.get();
    if (Owned(n) > 0 && settings) {
        // A reference into Configure, so the flip below writes the very flag that SwitchedOn
        // reads. The owned count is left alone: switching on uses nothing up here.
        bool& on = settings->*kRules[n - 1].switchedOn;
        on = !on;
        Show(slot.tick, on);
        // Only the number goes, not its badge; the tick sits at the same corner and takes its
        // place. Switching off brings the number back.
        if (auto* label = slot.number.get()) label->gameObject->SetActive(!on);
        return;
    }
    // Reached when none is owned, or when there is no Configure to hold the switch.
    if (auto* opener = slot.beginBoosterPopup.get()) opener->OpenPopupIfClosed();
}

// The purchase must already be in GameData when this is called. BeginBoosterClick asks Owned(n)
// again, and with a count still at 0 it would open the buy popup instead of switching the booster
// on.
void UILevelPopup::BeginBoosterBought(int n, int amount) {
    if (n < 1 || n > kBeginBoosters) return;
    BeginBooster& slot = beginBoosters[n - 1];
    Write(slot.number, std::to_string(amount));
    Show(slot.add, false);
    // The click is a toggle, so it is made only when the booster is off; otherwise buying more
    // would switch it off.
    if (!SwitchedOn(n)) BeginBoosterClick(n);
}

// The button plays the click sound itself.
void UILevelPopup::PlayButtonClick() {
    // Has to come before Life::Spend, or a second tap during the fade would cost a second life.
    if (Transition::IsRunning()) return;  // already on the way to the level
    // Spending and checking are one step: on failure the popup stays and the map's life button
    // handler takes over, if a map is found.
    if (!Life::Spend()) {
        if (MapScene* map = MapScene::Find()) map->LifeButtonClick();
        return;
    }
    if (auto* toPlay = transition.get()) toPlay->PerformTransition();
}

void UILevelPopup::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

}  // namespace meta

namespace meta {

void UILevelPopup::RegisterTemplate(Resources& resources) {
    // The lambda does the wiring for each popup built from the template. Start relies on the
    // references set here, though its helpers skip the ones that are null.
    RegisterPopupTemplate(resources, kLevelPopup, {.title = "Level"}, [](PopupBuilder& popup) {
        auto* controller = popup.root.AddComponent<UILevelPopup>();
        auto* toPlay = popup.root.AddComponent<SceneTransition>();
        // The target scene is stored on the component, which lets PlayButtonClick start the
        // transition without naming a scene.
        toPlay->scene = board::kPlayScene;
        controller->transition = toPlay;
        const Layout layout = popup.Add(kLevelLayout);
        controller->levelText = popup.title;
        controller->targetText = layout.Get<Text>("TargetText");
        controller->star1 = layout.Get<Image>("Star1");
        controller->star2 = layout.Get<Image>("Star2");
        controller->star3 = layout.Get<Image>("Star3");
        controller->cake = layout.Get<Image>("Cake");
        for (int n = 1; n <= kBeginBoosters; ++n) {
            const std::string k = std::to_string(n);
            BeginBooster& slot = controller->beginBoosters[n - 1];
            // The names match those the layout macro makes by pasting its number into the text:
            // for n = 2 this finds "Tick2".
            slot.tick = layout.Find("Tick" + k);
            slot.add = layout.Find("Add" + k);
            slot.number = layout.Get<Text>("Number" + k);
            slot.booster = layout.Find("BeginBooster" + k);
            slot.locked = layout.Find("Locked" + k);
            slot.lockedText = layout.Get<Text>("LockedText" + k);
            // The three openers all sit on the popup's root and differ only in the popup they
            // name, so each slot must keep a reference to its own.
            slot.beginBoosterPopup = popup.root.AddComponent<PopupOpener>(kBeginBoosterPopups[n - 1]);
            // Binds n as the handler's argument, which is how one method serves three buttons.
            layout.OnClick("BeginBooster" + k, *controller, &UILevelPopup::BeginBoosterClick, n);
        }
        layout.OnClick("PlayButton", *controller, &UILevelPopup::PlayButtonClick);
    });
}

}  // namespace meta
