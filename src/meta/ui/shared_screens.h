#pragma once
// What the scenes share across their folders: the map scene's name (every level returns
// there), the popups both scenes open, and what those popups ask of the map while it shows.
// A scene folder reaches another only through these.
#include "engine/object.h"

namespace meta {

// The home scene: the level map. Its controller's object is "MapScene".
inline constexpr const char* kMapScene = "Map";
inline constexpr const char* kMapController = "MapScene";

// The coin shop, opened on the map and in the play scene.
inline constexpr const char* kShopPopup = "Prefabs/PlayScene/ShopPopupPlay";
// The buy popups of the three begin boosters, opened from the map's level popup.
inline constexpr const char* kBeginBoosterPopups[] = {
    "Prefabs/PlayScene/BeginBooster1Popup",
    "Prefabs/PlayScene/BeginBooster2Popup",
    "Prefabs/PlayScene/BeginBooster3Popup",
};
inline constexpr const char* kLevelPopup = "Prefabs/MapScene/LevelPopup";

// The map's coin counter (on the object "MapScene"): popups that change coins refresh it.
class CoinCounter : public engine::Component {
  public:
    virtual void UpdateCoinAmountLabel() = 0;

    // Refreshes the map's counter when the map shows.
    static void Refresh();
};

// The level popup's begin boosters: a buy popup hands over what it sold.
class BeginBoosterChoice : public engine::Component {
  public:
    // `amount` of begin booster n (1 … 3) were just bought: show the count and switch it on.
    virtual void BeginBoosterBought(int n, int amount) = 0;

    // The open level popup's choice, or null.
    static BeginBoosterChoice* Open();
};

}  // namespace meta
