/*
 * Builds the callbacks through which the services and the ad layer start on simulated networks,
 * and the script commands that act on the ads those show. LoadReceiptKeys leaves a signer in
 * `signReward`; MakePlugin and the AddAdLayer callback copy it as they run, so a signer stored
 * later would not reach a plug-in or SDK already made. The static methods keep no pointer to
 * either simulator but look it up at each call, because a run may lack one or both.
 */
#include "app/simulated_device.h"

#include <charconv>
#include <chrono>
#include <random>

#include <nlohmann/json.hpp>

#include "ads/ad_csj_control.h"
#include "ads/ad_script.h"
#include "ads/ad_setup.h"
#include "ads/ecpm_text.h"
#include "engine/io/file_util.h"
#include "engine/log.h"
#include "server/ad_receipt.h"
#include "services/platform/notice_canvas.h"
#include "sim/simulated_ad_screen.h"
#include "sim/simulated_kiln_plugin.h"
#include "sim/simulated_mediation_sdk.h"

namespace app {

namespace {

using engine::Fail;
using engine::Ok;
using engine::Status;

constexpr int kAnswerFrames = 3;  // an answer reaches the game on a later frame

// 128 random bits in hex: unique per reward.
std::string NewReceiptId() {
    // Each draw adds one hex digit, its low 4 bits: a draw of 47 gives 47 % 16 = 15, the digit f.
    std::random_device entropy;
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[entropy() % 16];
    return id;
}

// Signs each reward as paid now, with the private key (Base64) of the networks' key pair.
sim::SignReward ReceiptSigner(std::string privateKey) {
    // The signer keeps its own copy of the key, as it is called long after this function returns.
    // The time and the id are taken anew at each call, so two equal rewards still get different
    // receipts.
    return [privateKey](int userId, const std::string& appId, int ecpm) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        auto receipt = pemmora::server::SignAdReceipt({userId, appId, ecpm, NewReceiptId(), now}, privateKey);
        if (receipt) return *receipt;
        engine::Log("ad receipt: {}", receipt.error());
        // A failed signing reaches the caller only as an empty receipt; the reason is in the log.
        return std::string();
    };
}

}  // namespace

std::filesystem::path SimulatedDevice::ReceiptKeyFolder(const std::filesystem::path& dataDir) {
    return dataDir / "sim";
}

void SimulatedDevice::Configure(pemmora::ServiceOptions& options) {
    // Drops the signer of an earlier configuration, so that a start which loads no keys has none.
    signReward = nullptr;
    options.androidPlugin = [this](const pemmora::PluginContext& context) { return MakePlugin(context); };
    options.adReceiptKey = [this](const std::filesystem::path& dataDir) { return LoadReceiptKeys(dataDir); };
}

// The key pair kept in the data folder, or a new one there on the first start.
engine::Result<std::string> SimulatedDevice::LoadReceiptKeys(const std::filesystem::path& dataDir) {
    const auto folder = ReceiptKeyFolder(dataDir);
    std::error_code ec;
    // One file of the two is enough to count as kept: the folder is then read, and a lone key is
    // not overwritten by a new pair.
    const bool kept = std::filesystem::exists(folder / pemmora::server::kAdReceiptPrivateKeyFile, ec) ||
                      std::filesystem::exists(folder / pemmora::server::kAdReceiptPublicKeyFile, ec);
    if (!kept)
        if (auto made = engine::MakePrivateFolder(folder); !made) return engine::Fail(made.error());
    auto keys = kept ? pemmora::server::ReadAdReceiptKeyFiles(folder)
                     : pemmora::server::WriteAdReceiptKeyFiles(folder);
    if (!keys) return engine::Fail(keys.error());
    // The private key goes no further than the signer; the caller gets the public half alone. When
    // loading fails, the return above leaves `signReward` as it was.
    signReward = ReceiptSigner(keys->privateKey);
    return keys->publicKey;
}

// The ad layer comes up after the platform, so the receipt key is known by then.
void SimulatedDevice::AddAdLayer(pemmora::ServiceOptions& options) {
    // `signReward` is read through `this` when the ad layer is built, not when this callback is
    // stored, so AddAdLayer may be called before the keys are loaded.
    options.addAdControllers = [this](engine::Engine& engine, pemmora::Services& services) {
        auto sdk = std::make_unique<sim::SimulatedMediationSdk>(engine);
        sdk->ecpm = services.Settings().simulatedEcpm;
        sdk->signReward = signReward;
        pemmora::AddAdControllers(engine, std::move(sdk));
    };
}

engine::Result<pemmora::AndroidPlugin> SimulatedDevice::MakePlugin(const pemmora::PluginContext& context) {
    // The callbacks below outlive this call, so they capture the engine behind this reference and
    // nothing of `context`. The engine must outlive the plug-in.
    engine::Engine& engine = context.engine;
    auto plugin = std::make_unique<sim::SimulatedKilnPlugin>(context.deviceId);
    plugin->showToast = [&engine](const std::string& text, bool isLong, bool isCenter) {
        pemmora::NoticeCanvas::Get(engine).ShowToast(text, isLong, isCenter);
    };
    plugin->showDialog = [&engine](const std::string& title, const std::string& message,
                                   std::function<void()> answer) {
        pemmora::NoticeCanvas::Get(engine).ShowAlert(title, message, std::move(answer));
    };
    plugin->showAd = [&engine](sim::SimulatedAdScreen::Options ad) {
        return sim::SimulatedAdScreen::Show(engine, std::move(ad));
    };
    plugin->signReward = signReward;
    // The plug-in takes the eCPM parsed from the setting's text, whereas AddAdLayer hands the SDK
    // the setting as it stands.
    plugin->adEcpm = pemmora::mediation::EcpmFromText(context.settings.simulatedEcpm);
    // Taken before the move below empties `plugin`. The object keeps its address when its
    // ownership moves, so the pointer holds for as long as the bridge lives; `everyFrame` must not
    // run after that.
    sim::SimulatedKilnPlugin* answering = plugin.get();
    return pemmora::AndroidPlugin{.bridge = std::move(plugin),
                                  .everyFrame = [answering] { answering->AdvanceFrame(); }};
}

sim::SimulatedKilnPlugin* SimulatedDevice::Plugin(const pemmora::Services& services) {
    // The cast gives null both for a missing bridge and for one of another type.
    return dynamic_cast<sim::SimulatedKilnPlugin*>(services.Bridge());
}

sim::SimulatedMediationSdk* SimulatedDevice::Simulator() {
    auto* control = pemmora::AdCsjControl::Instance.get();
    return control ? dynamic_cast<sim::SimulatedMediationSdk*>(control->Sdk()) : nullptr;
}

std::function<bool()> SimulatedDevice::AdsBusy(const pemmora::Services& services) {
    // Holds a reference, so `services` must outlive the returned function. Both lookups are
    // repeated at each call and follow simulators that come or go.
    return [&services] {
        auto* simulator = Simulator();
        auto* plugin = Plugin(services);
        return (simulator && simulator->Busy()) || (plugin && plugin->Busy());
    };
}

void SimulatedDevice::RegisterScriptCommands(engine::ScriptRunner& runner, pemmora::Services& services) {
    engine::Engine& engine = runner.engine;
    runner.Register(
        "ad", "ad ready|watch|skip|close|again|fail STEP",
        [&runner, &engine, &services](const engine::ScriptRunner::Args& a) -> Status {
            if (a.size() < 2) return Fail("expects ready, watch, skip, close, again or fail STEP");
            const std::string& what = a[1];
            auto* simulator = Simulator();
            // Handled ahead of the argument count below, as it alone takes a third word: 'ad fail
            // load' has a size of 3, 'ad ready' of 2.
            if (what == "fail") {
                if (a.size() != 3)
                    return Fail("expects a step: start, load, render, show, reward-invalid, other-thread");
                // The step's name is checked before the simulator, so a misspelt step is reported
                // in a run without one too.
                auto step = sim::AdStepNamed(a[2]);
                if (!step) return Fail("no step named '" + a[2] + "'");
                if (!simulator)
                    return Fail("this run has no simulated ad network (use --platform android-sim)");
                // Returns without running frames, as 'again' does: neither answers an ad.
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
                // FinishCaching stands first because || would skip it once the simulator had
                // acted; both networks must get the command.
                if (auto* plugin = Plugin(services)) acted = plugin->FinishCaching() || acted;
            } else if (what == "watch" || what == "skip" || what == "close") {
                if (auto* screen = sim::SimulatedAdScreen::Showing(engine)) {
                    acted = true;
                    // Skip and Close are called only for their own word. A refusal ends the
                    // command before any frame runs.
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
            // Having no ad to act on is no error: it is logged, the frames still run and the
            // script goes on.
            if (!acted) engine::Log("ad {}: no simulated ad is loading or showing", what);
            runner.RunFrames(kAnswerFrames);
            return Ok{};
        });
    runner.Register("plugin", "plugin CODE",
                    [&runner, &services](const engine::ScriptRunner::Args& a) -> Status {
                        if (a.size() != 2) return Fail("expects an answer code (0 to 7)");
                        int code = 0;
                        auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), code);
                        // The whole word must be a number: '7x' parses as 7 but stops at the x,
                        // and an empty word or one too large for an int sets `ec`.
                        if (ec != std::errc() || end != a[1].data() + a[1].size())
                            return Fail("'" + a[1] + "' is not a code");
                        auto* plugin = Plugin(services);
                        if (!plugin)
                            return Fail("this run has no simulated plug-in (use --platform android-sim)");
                        plugin->SendAdAnswer(code);
                        runner.RunFrames(kAnswerFrames);
                        return Ok{};
                    });
    // A simulator that is absent adds no key to the dump, rather than an empty entry.
    pemmora::RegisterAdScriptCommands(runner, [&services](nlohmann::json& ads) {
        if (auto* simulator = Simulator()) ads["simulator"] = simulator->State();
        if (auto* plugin = Plugin(services))
            ads["plugin"] = {{"rewardCached", plugin->RewardCached()}, {"showing", plugin->ShowingAd()}};
    });
}

}  // namespace app
