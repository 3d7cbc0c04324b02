#include "ads/ad_script.h"

#include <charconv>

#include "ads/ad_csj_control.h"
#include "ads/ad_tencent_control.h"
#include "engine/log.h"
#include "services/service_setup.h"
#include "sim/simulated_ad_screen.h"
#include "sim/simulated_kiln_plugin.h"
#include "sim/simulated_mediation_sdk.h"

namespace pemmora {

namespace {

using engine::Fail;
using engine::Ok;
using engine::Status;
using nlohmann::json;

constexpr int kAnswerFrames = 3;  // an answer reaches the game on a later frame

sim::SimulatedMediationSdk* Simulator() {
    auto* control = AdCsjControl::Instance.get();
    return control ? dynamic_cast<sim::SimulatedMediationSdk*>(control->Sdk()) : nullptr;
}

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
    return "?";
}

json Callbacks(const AdBase& ad) {
    return {{"complete", static_cast<bool>(ad.OnAdCompleteEvent)},
            {"failed", static_cast<bool>(ad.OnAdFailedEvent)},
            {"skip", static_cast<bool>(ad.OnAdSkipEvent)}};
}

json AdStates(Services& services) {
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
    if (auto* simulator = Simulator()) ads["simulator"] = simulator->State();
    if (auto* plugin = services.Plugin())
        ads["plugin"] = {{"rewardCached", plugin->RewardCached()}, {"showing", plugin->ShowingAd()}};
    return ads;
}

}  // namespace

void RegisterAdScriptCommands(engine::ScriptRunner& runner, Services& services) {
    engine::Engine& engine = runner.engine;
    runner.Register(
        "ad", "ad ready|watch|skip|close|again|fail STEP",
        [&runner, &engine, &services](const engine::ScriptRunner::Args& a) -> Status {
            if (a.size() < 2) return Fail("expects ready, watch, skip, close, again or fail STEP");
            const std::string& what = a[1];
            auto* simulator = Simulator();
            if (what == "fail") {
                if (a.size() != 3)
                    return Fail("expects a step: start, load, render, show, reward-invalid, other-thread");
                auto step = sim::AdStepNamed(a[2]);
                if (!step) return Fail("no step named '" + a[2] + "'");
                if (!simulator)
                    return Fail("this run has no simulated ad network (use --platform android-sim)");
                simulator->Fail(*step);
                return Ok{};
            }
            if (a.size() != 2) return Fail("'ad " + what + "' takes no more arguments");
            if (what == "again") {
                if (!simulator)
                    return Fail("this run has no simulated ad network (use --platform android-sim)");
                simulator->offerPlayAgain = true;
                return Ok{};
            }
            bool acted = false;
            if (what == "ready") {
                if (simulator) acted = simulator->Ready();
                if (auto* plugin = services.Plugin()) acted = plugin->FinishCaching() || acted;
            } else if (what == "watch" || what == "skip" || what == "close") {
                if (auto* screen = sim::SimulatedAdScreen::Showing(engine)) {
                    acted = true;
                    if (what == "watch")
                        screen->Watch();
                    else if (what == "skip" && !screen->Skip())
                        return Fail("the ad has ended: it has a close control, no skip control");
                    else if (what == "close" && !screen->Close())
                        return Fail("the ad still plays: 'ad watch' or 'ad skip' first");
                }
            } else {
                return Fail("expects ready, watch, skip, close, again or fail STEP");
            }
            if (!acted) engine::Log("ad {}: no simulated ad is loading or showing", what);
            runner.RunFrames(kAnswerFrames);
            return Ok{};
        });
    runner.Register("plugin", "plugin CODE",
                    [&runner, &services](const engine::ScriptRunner::Args& a) -> Status {
                        if (a.size() != 2) return Fail("expects an answer code (0 to 7)");
                        int code = 0;
                        auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), code);
                        if (ec != std::errc() || end != a[1].data() + a[1].size())
                            return Fail("'" + a[1] + "' is not a code");
                        auto* plugin = services.Plugin();
                        if (!plugin)
                            return Fail("this run has no simulated plug-in (use --platform android-sim)");
                        plugin->SendAdAnswer(code);
                        runner.RunFrames(kAnswerFrames);
                        return Ok{};
                    });
    runner.AddDumpSection("ads", [&services] { return AdStates(services); });
}

}  // namespace pemmora
