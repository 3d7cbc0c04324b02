/*
 * Forwards typed reads and writes to one process-wide key-value store held as a plain pointer.
 * UseStore must install it before any read or write, and the store must stay alive until it is
 * replaced or uninstalled.
 */
#include "services/tool/prefs_manager.h"

#include <cassert>

namespace pemmora {
namespace {

// Not owned: uninstalling only drops the pointer.
engine::KeyValueStore* installed = nullptr;

engine::KeyValueStore& Store() {
    assert(installed && "PrefsManager used before the service setup installed a store");
    return *installed;
}

}  // namespace

void PrefsManager::UseStore(engine::KeyValueStore* store) {
    installed = store;
}
bool PrefsManager::HasStore() {
    return installed != nullptr;
}

void PrefsManager::SetInt(const std::string& key, int val) {
    Store().SetInt(key, val);
}
int PrefsManager::GetInt(const std::string& key, int defVal) {
    return Store().GetInt(key, defVal);
}
void PrefsManager::SetString(const std::string& key, const std::string& val) {
    Store().SetString(key, val);
}
std::string PrefsManager::GetString(const std::string& key, const std::string& def) {
    return Store().GetString(key, def);
}
void PrefsManager::SetFloat(const std::string& key, float val) {
    Store().SetFloat(key, val);
}
float PrefsManager::GetFloat(const std::string& key, float defVal) {
    return Store().GetFloat(key, defVal);
}
// Removes every key in the store, not just those written through this class.
void PrefsManager::Clear() {
    Store().DeleteAll();
}
bool PrefsManager::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void PrefsManager::SetBool(const std::string& key, bool val) {
    SetInt(key, val ? 1 : 0);
}
// The default travels as 1 or 0 too, so it applies only to a missing key: a stored 2 reads false
// even when def is true.
bool PrefsManager::GetBool(const std::string& key, bool def) {
    return GetInt(key, def ? 1 : 0) == 1;
}

}  // namespace pemmora
