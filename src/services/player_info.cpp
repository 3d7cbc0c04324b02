/*
 * Supplies the persisted device identifier and resets the static, in-memory player values.
 */
#include "services/player_info.h"

#include "engine/log.h"
#include "services/platform/platform_control.h"
#include "services/tool/prefs_manager.h"

namespace pemmora {

std::string PlayerInfo::GetOAID() {
    std::string stored = PrefsManager::GetString(OAID_KEY, "");
    if (!stored.empty()) return stored;
    auto* platform = PlatformControl::Instance.get();
    if (!platform) {
        engine::LogLine("device identifier asked before the platform bridge exists");
        // Returned without storing, so a later call can still obtain the real identifier.
        return "";
    }
    std::string oaid = platform->GetDeviceOAID();
    // An empty identifier is stored too, but reads back as absent, so the next call asks again.
    PrefsManager::SetString(OAID_KEY, oaid);
    return oaid;
}

void PlayerInfo::ResetRunState() {
    Points = 0;
    Money = 0;
    aliPayAccount.clear();
    aliPayName.clear();
    IsOpenAd = false;
    IsOpenLog = false;
}

}  // namespace pemmora
