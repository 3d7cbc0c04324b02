#pragma once
// One level button on the map. Its level is its place among its siblings (the child at
// index n is level n); its look follows its status: the current level with the marker
// bobbing above it, opened levels with their stars, locked levels dimmed, starless and
// without the press animation. A tap plays the click sound and, unless the level is
// locked, opens the level popup. The tap counts when the finger lifts, so a drag that
// starts on a button scrolls the map and presses nothing.
#include <string>

#include "board/level_loader.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/map/map_scene.h"
#include "meta/ui/popup_opener.h"

namespace meta {

class UILevel : public engine::Component {
  public:
    static constexpr const char* kMarker = "Person";
    static constexpr engine::Vec3 kMarkerOffset{0, 95, 0};  // reference units above the button
    static constexpr float kMarkerBob = 18;                 // reference units, each way
    static constexpr float kMarkerBobTime = 1.0f;           // seconds each way

    int level = 0;
    MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::Image> star1, star2, star3;
    std::string openedBackgroundSprite = "UI/Map/level_opened";
    std::string currentBackgroundSprite = "UI/Map/level_current";
    std::string lockedBackgroundSprite = "UI/Map/level_locked";
    std::string starGoldSprite = "UI/Map/star_gold";
    std::string starGreySprite = "UI/Map/star_grey";
    engine::Ref<engine::Animator> button;  // the press animation
    engine::Ref<PopupOpener> levelPopup;

    UILevel() { wantsUpdate = false; }
    void Start() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerClick(const engine::PointerEvent&) override { LevelClick(); }

    void LevelClick();
    // The tutorial's map step, half a second after the level popup opened.
    void ShowHelp();
    engine::Routine StartShowHelp();

  private:
    void ShowStars(int stars);
    void PlaceMarker();
};

// Loads the level loader's `level`; false, with a log line, when its file does not load.
bool LoadChosenLevel(board::LevelLoader& loader);
// The tutorial's step for the level popup just opened (the begin boosters' levels).
void ShowTutorialOnMap();

}  // namespace meta
