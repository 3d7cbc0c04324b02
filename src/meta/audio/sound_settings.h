#pragma once
// The two sound switches in the player's key-value store: 1 = on, 0 = off. A key that is
// absent (or a run without a store) reads as off; the start-up defaults write 1 for both.
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

inline constexpr const char* kMusicOnKey = "music_on";
inline constexpr const char* kSoundOnKey = "sound_on";

bool IsSettingOn(const std::string& key);
void StoreSetting(const std::string& key, bool on);
// Stores 1 under each switch that has no value yet.
void WriteSoundDefaults();

// Placed in the boot scene: writes the defaults when the game starts.
class StartupDefaults : public engine::Component {
  public:
    void Awake() override { WriteSoundDefaults(); }
};

}  // namespace meta
