#pragma once
// The map scene's controller (object "MapScene"): a tall scrolling map with a button per
// level, the coin and star counters, and the buttons of the coin shop, lives, daily rewards,
// lucky spin, package and points screen. It opens centred on the current level (or on the
// level just left), offers a button back to the current level once that has scrolled out of
// view, and opens the level popup by itself when a level asked for it.
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/map/map_road.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/shared_screens.h"

namespace meta {

// The map's own popups (the level popup's is shared: a buy popup asks for it).
inline constexpr const char* kLifePopup = "Prefabs/MapScene/LifePopup";
inline constexpr const char* kDailyRewardsPopup = "Prefabs/MapScene/DailyRewardsPopup";
inline constexpr const char* kDailyRewardTile = "Prefabs/MapScene/DailyRewardTile";
inline constexpr const char* kLuckySpinPopup = "Prefabs/MapScene/LuckySpinPopup";
inline constexpr const char* kPackagePopup = "Prefabs/MapScene/PackagePopup";

enum class MAP_LEVEL_STATUS { LOCKED = 0, CURRENT = 1, OPENED = 2 };

// The status of a level's button with `openedLevel` the highest opened level.
MAP_LEVEL_STATUS StatusOf(int level, int openedLevel);

class MapScene : public CoinCounter {
  public:
    // The band of content positions, around the one that centres the current level, within
    // which the back-to-level button is hidden: it ends this far before either screen edge.
    static constexpr float kBandBelow = 200, kBandAbove = 250;
    static constexpr float kAutoPopupDelay = 0.5f;  // seconds after the map shows
    static constexpr float kHelpDelay = 0.5f;       // seconds after a level popup opens

    engine::Ref<PopupOpener> levelPopup, shopPopup, lifePopup, dailyRewardsPopup, luckySpinPopup,
        packagePopup;
    engine::Ref<engine::Text> coinText, starText;
    engine::Ref<engine::GameObject> foundTarget;    // the back-to-level button
    engine::Ref<engine::GameObject> levels;         // children: the level buttons, child n is level n
    engine::Ref<engine::GameObject> scrollContent;  // the map pictures and `levels`
    engine::Ref<engine::GameObject> pictures;       // the map pictures, stacked from the content's bottom
    engine::Ref<engine::ScrollView> scrollView;
    engine::Ref<engine::GameObject> btnAdObj;  // the points screen's button
    float canvasHeight = 0;                    // the visible canvas height, reference units
    // The map's pictures and level buttons show this many times their size, so that the
    // pictures fill the width of screens wider than they are (3:4); 1 on narrower ones.
    float mapScale = 1;

    void Start() override;
    void Update() override;

    void CoinButtonClick();
    void AdButtonClick();
    void LifeButtonClick();
    void DailyRewardsButtonClick();
    void LuckySpinButtonClick();
    void PackageButtonClick();
    void FoundTargetButtonClick();
    void ButtonClickAudio();
    void UpdateCoinAmountLabel() override;

    // The current level's button within the content (x from the centre line, y up from the
    // content's bottom); (0, 0, 0) when no button is current.
    engine::Vec3 TargetPosition() const;
    // The content position that centres a point of the map at height `y` (as LevelPosition
    // gives it, before `mapScale`).
    float CentreOn(float y) const { return canvasHeight * 0.5f - y * mapScale; }
    // Follows the screen's shape: the visible height and `mapScale`, keeping the point of the
    // map at the screen's centre where it is.
    void FitToScreen();
    engine::Routine OpenLevelPopup();
    // Moves the content to `target` (never above 0) in one second of fixed steps.
    engine::Routine ScrollContent(engine::Vec3 target);

    // Where the content is: 0 with the map's bottom on the screen's bottom, lower as the map
    // scrolls on to higher levels. Setting it stops any fling.
    float ContentY() const;
    void SetContentY(float y);

    // Whether the back-to-level button hides at content position `y` when `centre` centres
    // the current level.
    bool FoundTargetHidden(float centre, float y) const;

    // The map scene's controller, or null when the map is not shown.
    static MapScene* Find();

    // Where level n's button sits in the content, on its pad on the map's road.
    static engine::Vec3 LevelPosition(int level);
    // The map's pictures, each 720 × 1280 units, stacked from the bottom, one per ten levels.
    static constexpr int kLevelsPerPicture = map_road::kLevelsPerPicture;
    static constexpr float kPictureWidth = map_road::kPictureWidth, kPictureHeight = map_road::kPictureHeight;
    // Above the last picture, where "Map/top" ends the road.
    static constexpr float kTopRoom = map_road::kTopRoom;

    // Registers the scene kMapScene: the map, its counters and buttons.
    static void RegisterScene(engine::Engine& engine);

  private:
    engine::RoutineHandle scrolling;
};

}  // namespace meta
