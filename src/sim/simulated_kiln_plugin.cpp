/*
 * Plays the Android side of the Java bridge: calls are recorded, the known ones are acted on, and
 * replies travel back as messages to the object that ActivityTool.init named. CallStatic sorts by
 * class and hands the ad network's methods to TencentCall, which drives caching and showing.
 * Replies go through Answer into a queue that AdvanceFrame counts down and posts, so init has to
 * come first and AdvanceFrame has to run each frame. The cachedIn counter decides whether a
 * rewarded video can be shown.
 */
#include "sim/simulated_kiln_plugin.h"

#include <charconv>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace sim {

SimulatedKilnPlugin::SimulatedKilnPlugin(std::string deviceId) : deviceId(std::move(deviceId)) {}

std::string SimulatedKilnPlugin::TextArg(const std::vector<engine::JavaArg>& args, std::size_t index) {
    // A missing argument and one of another type both read as empty text, so a call with too few
    // arguments takes the same path as one with blank ones.
    if (index >= args.size()) return "";
    const auto* text = std::get_if<std::string>(&args[index]);
    return text ? *text : "";
}

bool SimulatedKilnPlugin::BoolArg(const std::vector<engine::JavaArg>& args, std::size_t index) {
    if (index >= args.size()) return false;
    const auto* flag = std::get_if<bool>(&args[index]);
    return flag && *flag;
}

void SimulatedKilnPlugin::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    if (className == kActivityTool) {
        if (method == "init") {
            callbackObject = TextArg(args, 0);
            tencentMethod = TextArg(args, 1);
            networkMethod = TextArg(args, 2);
        } else if (method == "registerNetworkChange") {
            networkRegistered = true;
            // Registering reports the current state at once, so a change that happened while
            // nobody was registered still reaches the game.
            ReportNetwork();
        } else if (method == "unregisterNetworkChange") {
            networkRegistered = false;
        } else if (method == "showToastOnKiln") {
            std::string text = TextArg(args, 0);
            bool isLong = BoolArg(args, 1), isCenter = BoolArg(args, 2);
            engine::Log("[plug-in toast] {}", text);
            if (showToast) showToast(text, isLong, isCenter);
        } else if (method == "showAlertDialogOnKiln") {
            std::string title = TextArg(args, 0), message = TextArg(args, 1);
            // The third argument names the method the button reports to, with the fourth as the
            // fallback when it is empty. If both are empty, pressing the button sends nothing.
            std::string button = TextArg(args, 2).empty() ? TextArg(args, 3) : TextArg(args, 2);
            engine::Log("[plug-in dialog] {}:{}", title, message);
            if (showDialog)
                showDialog(title, message, [this, button] {
                    if (!button.empty()) Answer(button, "");
                });
        }
    } else if (className == kAliLoginControl) {
        // A simulated failure is silence: no answer is queued, and the game is left waiting as it
        // would be with a login that was never completed.
        if (method == "initUC" && !failInit) Answer("ReceiveUcInit", "");
        if (method == "loginUC" && !failLogin) Answer("ReceiveUcLogin", "sim-session");
    } else if (className == kTencentAdControl) {
        TencentCall(method, args);
    }
}

void SimulatedKilnPlugin::TencentCall(const std::string& method, const std::vector<engine::JavaArg>& args) {
    if (method == "initTencentAd") {
        // With exceptions switched off, malformed JSON gives a discarded value that is not an
        // object, so the app id keeps its former value and the start is still answered with code
        // 0.
        auto ids = nlohmann::json::parse(TextArg(args, 0), nullptr, false);
        if (ids.is_object() && ids.contains("appId") && ids["appId"].is_string())
            tencentAppId = ids["appId"].get<std::string>();
        AnswerAd(0);
    } else if (method == "cacheTencentRewardAd") {
        // A video already cached stays cached. Asking again while one is being cached restarts the
        // count, for instance from 10 frames left back to cacheFrames.
        if (cachedIn != 0) cachedIn = cacheFrames;
    } else if (method == "setTencentRewardUser") {
        rewardUser = TextArg(args, 0);
    } else if (method == "showTencentRewardAd") {
        if (cachedIn != 0) {
            AnswerAd(2, "no rewarded video cached");
            return;
        }
        ShowAd(true);
    } else if (method == "showTencentSplashAd") {
        ShowAd(false);
    }
}

void SimulatedKilnPlugin::ShowAd(bool rewarded) {
    // 1 is the answer for a watched video and 6 for a splash ad that is done; AnswerAd pays the
    // eCPM for these two codes alone.
    const int watched = rewarded ? 1 : 6;
    if (!showAd) {
        AnswerAd(watched);
        return;
    }
    SimulatedAdScreen::Options options{.network = "Tencent",
                                       .kind = rewarded ? "激励视频" : "开屏广告",
                                       .ecpm = std::to_string(adEcpm),
                                       .seconds = rewarded ? 5.0 : 3.0,
                                       .closesWhenDone = !rewarded};
    // A video closed before its end earns nothing; a splash ad is done either way.
    options.onSkipped = [this, rewarded, watched] { AnswerAd(rewarded ? 4 : watched); };
    // The answer is sent when the screen closes, not when the countdown ends. A video therefore
    // waits for the close button, while a splash ad closes itself. The callbacks hold this
    // plug-in, which has to outlive the screen.
    options.onClosed = [this, watched] { AnswerAd(watched); };
    shownAd = showAd(std::move(options));
}

void SimulatedKilnPlugin::SendAdAnswer(int adCode) {
    // Remove runs neither onSkipped nor onClosed, so the code given here is the one answer the
    // game gets for this ad.
    if (auto* shown = shownAd.get()) shown->Remove();
    AnswerAd(adCode, adCode == 2 || adCode == 5 ? "simulated failure" : "");
}

void SimulatedKilnPlugin::AnswerAd(int adCode, const std::string& errorMsg) {
    const bool watched = adCode == 1 || adCode == 6;
    nlohmann::ordered_json answer{
        {"adCode", adCode}, {"adEcpm", watched ? adEcpm : 0}, {"adErrorMsg", errorMsg}};
    int userId = 0;
    // The user id arrives as text: "42" gives 42, while "abc" or a number too large for an int
    // sets ec, and the answer then goes out without a receipt.
    auto [end, ec] = std::from_chars(rewardUser.data(), rewardUser.data() + rewardUser.size(), userId);
    if (adCode == 1 && signReward && !rewardUser.empty() && ec == std::errc())
        answer["adReceipt"] = signReward(userId, tencentAppId, adEcpm);
    // A watched video is used up; the next one is cached as the real plug-in does.
    if (adCode == 1) cachedIn = cacheFrames;
    Answer(tencentMethod.empty() ? "ReceiveTencentAd" : tencentMethod, answer.dump());
}

bool SimulatedKilnPlugin::FinishCaching() {
    if (cachedIn <= 0) return false;
    cachedIn = 0;
    return true;
}

std::string SimulatedKilnPlugin::CallStaticString(const std::string& className, const std::string& method,
                                                  const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    if (className == kActivityTool && (method == "getUniqueID" || method == "getUniqueOAID")) return deviceId;
    return "";
}

int SimulatedKilnPlugin::CallStaticInt(const std::string& className, const std::string& method,
                                       const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    return 0;
}

bool SimulatedKilnPlugin::CallStaticBool(const std::string& className, const std::string& method,
                                         const std::vector<engine::JavaArg>& args) {
    calls.push_back({className, method, args});
    return false;
}

std::string SimulatedKilnPlugin::GetStaticString(const std::string& className, const std::string& field) {
    // A field read is logged with the field's name in the method slot, so CallsTo finds it by that
    // name.
    calls.push_back({className, field, {}});
    return "";
}

std::vector<SimulatedKilnPlugin::Call> SimulatedKilnPlugin::CallsTo(const std::string& method) const {
    std::vector<Call> matching;
    for (auto& call : calls)
        if (call.method == method) matching.push_back(call);
    return matching;
}

void SimulatedKilnPlugin::SetNetworkUp(bool up) {
    bool changed = up != networkUp;
    networkUp = up;
    if (changed && networkRegistered) ReportNetwork();
}

void SimulatedKilnPlugin::ReportNetwork() {
    if (!networkMethod.empty()) Answer(networkMethod, networkUp ? "1" : "0");
}

void SimulatedKilnPlugin::Answer(std::string method, std::string text) {
    if (callbackObject.empty()) {
        engine::Log("[plug-in] {} has no receiver: ActivityTool.init was never called", method);
        return;
    }
    // The delay is fixed when the answer is queued; changing answerDelayFrames later does not move
    // answers already waiting.
    scheduled.push_back({answerDelayFrames, std::move(method), std::move(text)});
}

void SimulatedKilnPlugin::AdvanceFrame() {
    // Caching ends silently when this reaches 0; no message is sent, and RewardCached is what
    // shows it. The resting values 0 and -1 are left alone.
    if (cachedIn > 0) --cachedIn;
    std::vector<Scheduled> waiting;
    for (auto& s : scheduled) {
        // The test uses the value before the decrement: 0 is posted in this call, while 2 waits
        // through two calls and is posted in the third. The receiver is looked up only now, so a
        // later init redirects answers still waiting.
        if (s.framesLeft-- > 0)
            waiting.push_back(std::move(s));
        else
            PostMessage(callbackObject, s.method, s.text);
    }
    scheduled = std::move(waiting);
}

}  // namespace sim
