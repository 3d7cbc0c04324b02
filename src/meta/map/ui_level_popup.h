#pragma once
// The level popup ("LevelPopup"): the level's number, stars, cake and targets, the three
// begin boosters, and the play button that spends a life and fades to the play scene.
// A begin booster is locked below its unlock level; one owned is switched on and off by a
// tap (the flag the play scene reads when the level starts); one not owned opens its buy
// popup, whose purchase switches it on here.
#include <array>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/scene_transition.h"
#include "meta/ui/shared_screens.h"

namespace meta {

class UILevelPopup : public BeginBoosterChoice {
  public:
    static constexpr int kBeginBoosters = 3;
    // The tutorial introduces begin booster n on these levels.
    static constexpr int kTutorialLevels[kBeginBoosters] = {10, 20, 23};

    // Begin booster n (1 … 3) on the popup: its parts and whether this level unlocks it.
    struct BeginBooster {
        engine::Ref<engine::GameObject> tick;     // shown while switched on
        engine::Ref<engine::GameObject> add;      // shown while none is owned
        engine::Ref<engine::Text> number;         // the owned count
        engine::Ref<engine::GameObject> booster;  // the icon
        engine::Ref<engine::GameObject> locked;   // the lock overlay
        engine::Ref<engine::Text> lockedText;     // "Require\nLevel N"
        engine::Ref<PopupOpener> beginBoosterPopup;
        bool avaialbe = false;
    };

    engine::Ref<engine::Text> levelText, targetText;
    engine::Ref<engine::Image> star1, star2, star3, cake;
    std::array<BeginBooster, kBeginBoosters> beginBoosters;
    engine::Ref<SceneTransition> transition;  // to the play scene

    UILevelPopup() { wantsUpdate = false; }
    void Start() override;
    void PlayButtonClick();
    void BeginBoosterClick(int booster);
    void BeginBoosterBought(int n, int amount) override;
    void ButtonClickAudio();

    // Whether begin booster n is switched on for the next level start.
    static bool SwitchedOn(int n);
    // The cake picture of a level's cake number: "Cakes/cake_N_4", cake 1 below 1.
    static std::string CakeOf(int cake);

    static void RegisterTemplate(engine::Resources& resources);
};

}  // namespace meta
