/*
 * Builds the "ads" section of the script dump by reading the live controllers. A network whose
 * controller does not exist has no key at all, while an existing primary controller that has not
 * been initialised shows `started` as false without reward or splash entries. Nothing here changes
 * an ad's state.
 */
#include "ads/ad_script.h"

#include <nlohmann/json.hpp>

#include "ads/ad_csj_control.h"
#include "ads/ad_tencent_control.h"

namespace pemmora {

namespace {

using nlohmann::json;

const char* StateName(AdReward::AdState state) {
    switch (state) {
        case AdReward::AdState::NoInit:
            return "NoInit";
        case AdReward::AdState::Requesting:
            return "Requesting";
        case AdReward::AdState::CanShow:
            return "CanShow";
        case AdReward::AdState::LoadError:
            return "LoadError";
    }
    // Reached only by a value outside the four enumerators; leaving out a default lets compilers
    // warn when a new state is not handled.
    return "?";
}

// nlohmann::json turns a list of pairs that each begin with a string into an object, so this
// yields three named flags.
json Callbacks(const AdBase& ad) {
    return {{"complete", static_cast<bool>(ad.OnAdCompleteEvent)},
            {"failed", static_cast<bool>(ad.OnAdFailedEvent)},
            {"skip", static_cast<bool>(ad.OnAdSkipEvent)}};
}

json AdStates() {
    json ads = json::object();
    if (auto* csj = AdCsjControl::Instance.get()) {
        json entry{{"started", csj->AdReward != nullptr}};
        if (auto* reward = csj->AdReward.get())
            entry["reward"] = {{"adState", StateName(reward->adState)},
                               {"loaded", reward->rewardVideoAd != nullptr},
                               {"pendingCallbacks", Callbacks(*reward)}};
        if (auto* splash = csj->AdSplash.get())
            entry["splash"] = {{"shown", splash->SplashAd != nullptr},
                               {"pendingCallbacks", Callbacks(*splash)}};
        ads["csj"] = entry;
    }
    if (auto* tencent = AdTencentControl::Instance.get())
        ads["tencent"] = {{"isInit", tencent->isInit},
                          {"pendingCallbacks",
                           {{"complete", static_cast<bool>(tencent->OnAdCompleteEvent)},
                            {"failed", static_cast<bool>(tencent->OnLoadFailedEvent)}}}};
    return ads;
}

}  // namespace

void RegisterAdScriptCommands(engine::ScriptRunner& runner, std::function<void(nlohmann::json& ads)> more) {
    // The states are collected each time the section is dumped, not at registration, and `more`
    // runs last, so it can add to or replace entries.
    runner.AddDumpSection("ads", [more = std::move(more)] {
        json ads = AdStates();
        if (more) more(ads);
        return ads;
    });
}

}  // namespace pemmora
