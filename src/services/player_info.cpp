#include "services/player_info.h"

#include "services/platform/platform_control.h"
#include "services/tool/prefs_manager.h"

namespace pemmora {

std::string PlayerInfo::GetOAID() {
    std::string stored = PrefsManager::GetString(OAID_KEY, "");
    if (!stored.empty()) return stored;
    std::string oaid = PlatformControl::Instance->GetDeviceOAID();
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
