#pragma once
// Typed access to the engine's persistent key-value store for the services and screens.
// Nothing here forces a write: the store commits each change itself.
#include <string>

#include "engine/io/key_value_store.h"

namespace pemmora {

class PrefsManager {
  public:
    // The store every call goes to; the service setup installs it, nullptr uninstalls.
    static void UseStore(engine::KeyValueStore* store);
    static bool HasStore();

    static void SetInt(const std::string& key, int val);
    static int GetInt(const std::string& key, int defVal);
    static void SetString(const std::string& key, const std::string& val);
    static std::string GetString(const std::string& key, const std::string& def);
    static void SetFloat(const std::string& key, float val);
    static float GetFloat(const std::string& key, float defVal);
    static void Clear();
    static bool HasKey(const std::string& key);
    // Stored as 1 or 0; only a stored 1 reads true.
    static void SetBool(const std::string& key, bool val);
    static bool GetBool(const std::string& key, bool def);
};

}  // namespace pemmora
