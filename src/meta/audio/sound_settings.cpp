/*
 * Reads and writes the sound switches through the engine's store, which is looked up on each call
 * because there may be no engine or store yet.
 */
#include "meta/audio/sound_settings.h"

#include "engine/engine.h"
#include "engine/io/key_value_store.h"

namespace meta {

namespace {
engine::KeyValueStore* Store() {
    return engine::Engine::Exists() ? engine::Engine::Get().store : nullptr;
}
}  // namespace

bool IsSettingOn(const std::string& key) {
    auto* store = Store();
    // Just the value 1 counts as on.
    return store && store->GetInt(key, 0) == 1;
}

void StoreSetting(const std::string& key, bool on) {
    if (auto* store = Store()) store->SetInt(key, on ? 1 : 0);
}

void WriteSoundDefaults() {
    auto* store = Store();
    if (!store) return;
    // Checking for the key first keeps a switch the player has turned off at 0 across later
    // starts.
    for (const char* key : {kMusicOnKey, kSoundOnKey})
        if (!store->HasKey(key)) store->SetInt(key, 1);
}

}  // namespace meta
