/*
 * Builds the level selection screen in code and starts the chosen level. BuildLevelsScene lays out
 * the grid, the play button and, while ads are on, the button for the points screen. Tapping a
 * level only changes the choice through Choose; the play button then loads that level's data and,
 * if that succeeds, starts the transition to the play scene. Awake makes the first choice, using
 * up the request left in the settings by the level just played.
 */
#include "meta/play/levels_scene.h"

#include <algorithm>
#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "board/level_loader.h"
#include "board/play_scene.h"
#include "engine/log.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/animated_button.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/transition.h"
#include "services/player_info.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {

constexpr Vec2 kLevelButtonSize{110, 110};
constexpr float kCellSize = 128;
constexpr Color kBackground{0.98f, 0.80f, 0.62f, 1};
constexpr const char* kPointsScreen = "Prefabs/MapScene/ShopPopupMap";  // the points screen's template

// Falls back to level 1 without game data, so the grid holds at least one button.
int OpenedLevel() { return GameData::instance ? std::max(1, GameData::instance->openedLevel) : 1; }

// `index` counts from the first level shown, not from level 1. Index 7 lands in column 2 of row 1,
// which is x = 0 and y = -128; columns are centred on the middle one of five.
void AddLevelButton(GameObject& grid, LevelsScene& scene, int level, int index) {
    const bool isCurrent = level == OpenedLevel();
    const float x = (static_cast<float>(index % LevelsScene::kColumns) - 2) * kCellSize;
    const float y = -static_cast<float>(index / LevelsScene::kColumns) * kCellSize;
    AnimatedButton* button =
        AnimatedButton::Create(grid, "Level " + std::to_string(level),
                               isCurrent ? "UI/Map/level_current" : "UI/Map/level_opened", {x, y}, kLevelButtonSize);
    Ref<LevelsScene> target = &scene;
    button->onClick.push_back(PlayButtonClick);
    // The level is captured by value, so each button keeps its own number after the building loop
    // has moved on.
    button->onClick.push_back([target, level] {
        if (auto* s = target.get()) s->Choose(level);
    });
    AddLabel(*button->gameObject, "Number", std::to_string(level), {0, 6}, 44, {100, 60});
    const int stars = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    // With 2 stars the first two pictures are gold and the third grey; the middle star sits 6
    // units lower than its neighbours.
    for (int k = 0; k < 3; ++k)
        AddPicture(*button->gameObject, "Star" + std::to_string(k + 1), k < stars ? "UI/Map/star_gold" : "UI/Map/star_grey",
                   {(static_cast<float>(k) - 1) * 32, -44 + (k == 1 ? -6.f : 0.f)}, {34, 34});
}

void BuildLevelsScene(Engine& engine) {
    engine.camera.background = kBackground;
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scene = canvas->AddComponent<LevelsScene>();
    AddLabel(*canvas, "Title", "Levels", {0, 520}, 80, {600, 110});
    GameObject* grid = canvas->AddChild("Grid");
    grid->localPosition = {0, 380};
    const int opened = OpenedLevel();
    const int first = LevelsScene::FirstShownLevel(opened);
    for (int level = first; level <= opened; ++level) AddLevelButton(*grid, *scene, level, level - first);
    AnimatedButton* play = AnimatedButton::Create(*canvas, "PlayButton", "UI/Buttons/button_green", {0, -470}, {380, 120});
    // This is the free function, whereas the second handler calls the LevelsScene method of the
    // same name, which starts the level.
    play->onClick.push_back(PlayButtonClick);
    Ref<LevelsScene> target = scene;
    play->onClick.push_back([target] {
        if (auto* s = target.get()) s->PlayButtonClick();
    });
    scene->playText = AddLabel(*play->gameObject, "Text", "", {0, 0}, 46, {360, 110});

    // Until the map scene offers it, the points screen opens from here while ads are on.
    if (pemmora::PlayerInfo::IsOpenAd) {
        AnimatedButton* ad = AnimatedButton::Create(*canvas, "AdButton", "UI/Buttons/button_orange", {0, -600}, {380, 100});
        ad->onClick.push_back(PlayButtonClick);
        // The check keeps repeated taps from stacking several copies of the screen.
        ad->onClick.push_back([&engine] {
            if (!FindOpenPopup(kPointsScreen)) engine.Instantiate(kPointsScreen, engine.Find("Canvas"));
        });
        AddLabel(*ad->gameObject, "Text", "彩钻兑换", {0, 0}, 42, {360, 100});
    }
}

}  // namespace

// With 42 opened levels the grid runs from 13 to 42, which is 30 buttons; with 12 opened the
// difference is negative and the maximum makes it start at 1.
int LevelsScene::FirstShownLevel(int openedLevel) { return std::max(1, openedLevel - kShownLevels + 1); }

// Back from a level, the level it asked for is chosen; otherwise the highest opened one.
void LevelsScene::Awake() {
    Configure* settings = Configure::instance.get();
    int chosen = OpenedLevel();
    // A request outside 1 to maxLevel is ignored. A valid one is capped at the highest opened
    // level, so asking for 8 with 7 opened chooses 7.
    if (settings && settings->autoPopup >= 1 && settings->autoPopup <= settings->maxLevel) {
        chosen = std::min(settings->autoPopup, OpenedLevel());
        // Cleared once used, otherwise the next visit would choose the same level again.
        settings->autoPopup = 0;
    }
    Choose(chosen);
}

// The label may not be set yet; the choice is stored either way.
void LevelsScene::Choose(int level) {
    current = level;
    if (auto* label = playText.get()) label->text = "Play level " + std::to_string(level);
}

// Does nothing while a transition runs, so a second tap cannot start another load. The level
// number is set before LoadLevel, and a failed load is logged and leaves the player on this
// screen.
void LevelsScene::PlayButtonClick() {
    board::LevelLoader* loader = board::LevelLoader::instance.get();
    if (!loader || Transition::IsRunning()) return;
    loader->level = current;
    if (auto loaded = loader->LoadLevel(false); !loaded) {
        Log("level {} does not load: {}", current, loaded.error());
        return;
    }
    Transition::LoadLevel(board::kPlayScene, kTransitionTime, Color::Black());
}

void RegisterLevelsScene(Engine& engine) { engine.RegisterScene(kLeaveLevelScene, BuildLevelsScene); }

}  // namespace meta
