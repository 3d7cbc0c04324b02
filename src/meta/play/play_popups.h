#pragma once
// The popup templates of the play scene, by path; each opens as "<last part>(Clone)". (The
// coin shop and the begin boosters' buy popups, which the map opens too, are named in
// meta/ui/shared_screens.h; every way out of a level leads to kMapScene.)
// The short announcements the board opens and closes itself (targets, completed, five
// more moves, no moves, the three encouragements) are registered here too.
#include "engine/fwd.h"
#include "meta/ui/shared_screens.h"

namespace meta {

inline constexpr const char* kTargetPopup = "Prefabs/PlayScene/TargetPopup";
inline constexpr const char* kCompletedPopup = "Prefabs/PlayScene/CompletedPopup";
inline constexpr const char* kWinPopup = "Prefabs/PlayScene/WinPopup";
inline constexpr const char* kLosePopup = "Prefabs/PlayScene/LosePopup";
inline constexpr const char* kNoMatchesPopup = "Prefabs/PlayScene/NoMatchesdPopup";
inline constexpr const char* kPlus5MovesPopup = "Prefabs/PlayScene/Plus5MovesPopup";
inline constexpr const char* kAmazingPopup = "Prefabs/PlayScene/AmazingPopup";
inline constexpr const char* kExcellentPopup = "Prefabs/PlayScene/ExcellentPopup";
inline constexpr const char* kGreatPopup = "Prefabs/PlayScene/GreatPopup";
inline constexpr const char* kSettingsPopup = "Prefabs/PlayScene/SettingsPopup";

void RegisterAnnouncementPopups(engine::Resources& resources);

}  // namespace meta
