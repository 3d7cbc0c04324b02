/*
 * Imitates an ad mediation SDK whose callbacks arrive on later frames. Loads are timers; when one
 * runs out its finish step posts listener callbacks to the outbox, and the next Tick delivers them
 * in order. Ads are handles owned by the game that register their state under an id, and queued
 * show callbacks look that id up again when they run, so disposing an ad silences it. Showing one
 * opens a SimulatedAdScreen whose callbacks are turned into listener calls. Steps such as LOAD or
 * SHOW can be made to fail through Take.
 */
#include "sim/simulated_mediation_sdk.h"

#include <charconv>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/ecpm_text.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "sim/simulated_ad_screen.h"

namespace sim {

namespace mediation = pemmora::mediation;

namespace {

constexpr int kLoadErrorCode = 40001;
constexpr int kSplashTimeOutCode = 40002;

// Calls the SDK once a frame.
class SdkDriver : public engine::Component {
  public:
    explicit SdkDriver(std::function<bool(double)> tick) : tick(std::move(tick)) {}
    void Update() override {
        // The SDK's destructor empties tick, so a driver object still awaiting destruction no
        // longer calls into an SDK that is gone.
        if (tick && tick(engine().time.deltaTime)) engine().MarkBusy();
    }
    std::function<bool(double)> tick;  // true while something is under way
};

// std::function must be copyable; a handle travels to its listener in one of these.
template <typename T>
auto Holder(std::unique_ptr<T> handle) {
    // Copies of the callback share the one handle, and the listener moves it out when it is
    // called. If the callback is dropped unrun, the last copy destroys the ad, which then
    // unregisters itself.
    return std::make_shared<std::unique_ptr<T>>(std::move(handle));
}

}  // namespace

std::optional<AdStep> AdStepNamed(const std::string& name) {
    // These names have to match the ones State prints for the armed steps, so that a name read
    // there can be passed back in here.
    static const std::map<std::string, AdStep> kNames{{"start", AdStep::START},
                                                      {"load", AdStep::LOAD},
                                                      {"render", AdStep::RENDER},
                                                      {"show", AdStep::SHOW},
                                                      {"reward-invalid", AdStep::REWARD_INVALID},
                                                      {"other-thread", AdStep::OTHER_THREAD}};
    auto found = kNames.find(name);
    if (found == kNames.end()) return std::nullopt;
    return found->second;
}

// Lives inside its RewardAd, while the SDK keeps only a pointer to it. show receives the callbacks
// of the first viewing and again those of a replay; playAgainCount counts the replay offers made
// for this ad.
struct SimulatedMediationSdk::RewardAdState {
    std::string codeId;
    mediation::RewardShowListener show, again;
    mediation::DownloadListener download;
    mediation::PlayAgainController playAgain;
    std::string rewardUser;
    int playAgainCount = 0;
};

struct SimulatedMediationSdk::SplashAdState {
    std::string codeId;
    mediation::SplashInteractionListener interaction;
};

// A rewarded ad as the game holds it. The SDK's map points at the state member, so the object must
// stay at one address until Dispose takes the entry out; it is made on the heap and passed around
// by unique_ptr for that. It keeps a plain pointer to the SDK, which has to outlive each ad not
// yet disposed.
class SimulatedMediationSdk::RewardAd final : public mediation::RewardVideoAd {
  public:
    RewardAd(SimulatedMediationSdk& sdk, std::string codeId) : sdk(&sdk), id(sdk.nextId++) {
        state.codeId = std::move(codeId);
        sdk.rewardAds[id] = &state;
    }
    ~RewardAd() override { Dispose(); }
    void SetDownloadListener(mediation::DownloadListener listener) override {
        state.download = std::move(listener);
    }
    void SetShowListener(mediation::RewardShowListener listener) override {
        state.show = std::move(listener);
    }
    void SetAgainShowListener(mediation::RewardShowListener listener) override {
        state.again = std::move(listener);
    }
    void SetPlayAgainController(mediation::PlayAgainController controller) override {
        state.playAgain = std::move(controller);
    }
    void SetRewardUser(const std::string& userId) override { state.rewardUser = userId; }
    void ShowRewardVideoAd() override {
        if (sdk) sdk->ShowReward(id);
    }
    mediation::MediationReport GetMediationReport() const override {
        return sdk ? sdk->Report(state.codeId) : mediation::MediationReport{};
    }
    void Dispose() override {
        // The pointer is cleared before Forget runs, so a second Dispose, or the destructor after
        // an explicit one, does nothing. From then on showing is ignored and the report is empty.
        if (sdk) std::exchange(sdk, nullptr)->Forget(id);
    }

  private:
    SimulatedMediationSdk* sdk;
    int id;
    RewardAdState state;
};

// Follows the same rules as RewardAd: registered by address, silent after Dispose, and dependent
// on the SDK outliving it. Ids come from the same counter, so a splash ad and a rewarded ad never
// share one.
class SimulatedMediationSdk::Splash final : public mediation::SplashAd {
  public:
    Splash(SimulatedMediationSdk& sdk, std::string codeId) : sdk(&sdk), id(sdk.nextId++) {
        state.codeId = std::move(codeId);
        sdk.splashAds[id] = &state;
    }
    ~Splash() override { Dispose(); }
    void SetSplashInteractionListener(mediation::SplashInteractionListener listener) override {
        state.interaction = std::move(listener);
    }
    void ShowSplashAd() override {
        if (sdk) sdk->ShowSplash(id);
    }
    mediation::MediationReport GetMediationReport() const override {
        return sdk ? sdk->Report(state.codeId) : mediation::MediationReport{};
    }
    void Dispose() override {
        if (sdk) std::exchange(sdk, nullptr)->Forget(id);
    }

  private:
    SimulatedMediationSdk* sdk;
    int id;
    SplashAdState state;
};

class SimulatedMediationSdk::Loader final : public mediation::AdLoader {
  public:
    // Holds a plain reference, so a loader must not be used after the SDK is gone.
    explicit Loader(SimulatedMediationSdk& sdk) : sdk(sdk) {}
    void LoadRewardVideoAd(const mediation::RewardSlot& slot, mediation::RewardAdLoadListener listener,
                           bool) override {
        sdk.LoadReward(slot, std::move(listener));
    }
    void LoadSplashAd(const mediation::SplashSlot& slot, mediation::SplashAdListener listener, int timeoutMs,
                      bool) override {
        sdk.LoadSplash(slot, std::move(listener), timeoutMs);
    }

  private:
    SimulatedMediationSdk& sdk;
};

SimulatedMediationSdk::SimulatedMediationSdk(engine::Engine& engine) : engine(engine) {
    auto* object = engine.CreateObject("SimulatedMediationSdk");
    engine.DontDestroyOnLoad(object);
    object->AddComponent<SdkDriver>([this](double seconds) {
        Tick(seconds);
        // Evaluated after Tick, so the engine stays marked busy for the frame that still has to
        // deliver what this one queued. An open ad screen is not counted here because it marks the
        // engine busy itself while it counts down.
        return !loads.empty() || !outbox.empty();
    });
    driver = object;
}

SimulatedMediationSdk::~SimulatedMediationSdk() {
    // Answers not yet given hold ads, which tell the SDK when they go: before its lists do.
    loads.clear();
    outbox.clear();
    if (auto* object = driver.get()) {
        // The callback captured this SDK, and destroying the object may not take effect until
        // later in the frame.
        object->GetComponent<SdkDriver>()->tick = nullptr;
        engine.Destroy(object);
    }
    // Remove leaves the screen's callbacks uncalled; they refer to this SDK and would post to its
    // outbox.
    if (auto* shown = screen.get()) shown->Remove();
}

void SimulatedMediationSdk::Init(const mediation::SdkConfig& sdkConfig) {
    config = sdkConfig;
}

void SimulatedMediationSdk::Start(std::function<void(bool success, const std::string& message)> callback) {
    bool fails = Take(AdStep::START);
    // The flag changes at once, while the callback comes with a later delivery, so State can
    // report a started SDK before the game has heard of it.
    started = !fails;
    Post([callback, fails] { callback(!fails, fails ? "simulated start failure" : "simulated SDK ready"); });
}

std::unique_ptr<mediation::AdLoader> SimulatedMediationSdk::CreateAdNative() {
    return std::make_unique<Loader>(*this);
}

void SimulatedMediationSdk::LoadReward(const mediation::RewardSlot& slot,
                                       mediation::RewardAdLoadListener listener) {
    if (Take(AdStep::LOAD)) {
        loads.push_back({rewardLoadSeconds,
                         [this, listener] {
                             Post([listener] { listener.onError(kLoadErrorCode, "simulated load error"); });
                         },
                         "reward"});
        return;
    }
    // Loaded halfway, cached at the end.
    auto ad = Holder(std::make_unique<RewardAd>(*this, slot.codeId));
    loads.push_back(
        {rewardLoadSeconds / 2,
         [this, listener, ad] { Post([listener, ad] { listener.onRewardVideoAdLoad(std::move(*ad)); }); },
         "reward"});
    loads.push_back({rewardLoadSeconds,
                     [this, listener] { Post([listener] { listener.onRewardVideoCached(); }); },
                     "reward-cache"});
}

void SimulatedMediationSdk::LoadSplash(const mediation::SplashSlot& slot,
                                       mediation::SplashAdListener listener, int timeoutMs) {
    // Both steps are asked for up front, so RENDER is taken even when the load itself fails and
    // never gets as far as rendering.
    bool fails = Take(AdStep::LOAD), renderFails = Take(AdStep::RENDER);
    // With a load time of 1.5 seconds, a limit of 1000 ms is late and the failure comes after 1
    // second, while a limit of 3000 ms succeeds after 1.5. A load that takes exactly the limit is
    // not late.
    bool late = splashLoadSeconds * 1000 > timeoutMs;
    // slot is only a reference to the caller's object, so the timer's callback needs its own copy
    // of the id.
    std::string codeId = slot.codeId;
    loads.push_back({std::min(splashLoadSeconds, timeoutMs / 1000.0),
                     [=, this] {
                         if (fails || late) {
                             // A simulated load error takes precedence over a timeout when both
                             // apply.
                             int code = fails ? kLoadErrorCode : kSplashTimeOutCode;
                             std::string message = fails ? "simulated load error" : "load timed out";
                             Post([listener, code, message] { listener.onSplashLoadFail(code, message); });
                             return;
                         }
                         Post([listener] { listener.onSplashLoadSuccess(); });
                         if (renderFails) {
                             Post([listener] { listener.onSplashRenderFail(); });
                             return;
                         }
                         // The handle is made only once rendering has succeeded, so the failing
                         // paths leave nothing registered in splashAds.
                         auto ad = Holder(std::make_unique<Splash>(*this, codeId));
                         Post([listener, ad] { listener.onSplashRenderSuccess(std::move(*ad)); });
                     },
                     "splash"});
}

// Gives null once the ad has been disposed. Queued callbacks rely on this and must call it when
// they run instead of keeping the pointer from when they were posted.
SimulatedMediationSdk::RewardAdState* SimulatedMediationSdk::RewardNamed(int id) {
    auto found = rewardAds.find(id);
    return found == rewardAds.end() ? nullptr : found->second;
}

SimulatedMediationSdk::SplashAdState* SimulatedMediationSdk::SplashNamed(int id) {
    auto found = splashAds.find(id);
    return found == splashAds.end() ? nullptr : found->second;
}

void SimulatedMediationSdk::ShowReward(int id) {
    // Each callback looks its ad up when it runs: a disposed ad hears nothing more.
    auto tell = [this, id](auto member) {
        Post([this, id, member] {
            if (auto* ad = RewardNamed(id))
                if (auto callback = ad->show.*member) callback();
        });
    };
    // A failed show reports the error alone: no screen opens, and showingId keeps its value.
    if (Take(AdStep::SHOW)) {
        tell(&mediation::RewardShowListener::onVideoError);
        return;
    }
    // Decided when the ad is shown, not when the countdown ends, so a step armed while it plays
    // applies to a later ad.
    const bool valid = !Take(AdStep::REWARD_INVALID);
    showingId = id;
    SimulatedAdScreen::Options options{
        .network = "CSJ", .kind = "激励视频", .ecpm = ecpm, .seconds = watchSeconds};
    options.onFinished = [this, id, valid, tell] {
        tell(&mediation::RewardShowListener::onVideoComplete);
        auto* ad = RewardNamed(id);
        // If the ad was disposed in the meantime there is no state to read the reward user from,
        // and nobody is left to tell.
        if (!ad) return;
        mediation::RewardExtraInfo extra{.GMEcpm = ecpm};
        int userId = 0;
        auto [end, ec] =
            std::from_chars(ad->rewardUser.data(), ad->rewardUser.data() + ad->rewardUser.size(), userId);
        // The receipt needs a valid reward, a signer and a user id that parses as an int. Without
        // one of these the reward callback still comes, with adReceipt left unset.
        if (valid && signReward && !ad->rewardUser.empty() && ec == std::errc())
            extra.adReceipt = signReward(userId, config.appId, mediation::EcpmFromText(ecpm));
        Post([this, id, valid, extra] {
            if (auto* shown = RewardNamed(id))
                if (auto callback = shown->show.onRewardArrived) callback(valid, 0, extra);
        });
        if (!offerPlayAgain) return;
        // Posted after the reward callback, so the game hears of the reward before it is asked
        // about a replay.
        Post([this, id, extra] {
            auto* shown = RewardNamed(id);
            if (!shown || !shown->playAgain.getPlayAgainCondition) return;
            shown->playAgain.getPlayAgainCondition(
                ++shown->playAgainCount,
                [this, id, extra](const mediation::PlayAgainController::Reply& reply) {
                    // A refusal ends it here. An accepted replay opens no second screen: show,
                    // complete and reward are queued one after another for the again listener, and
                    // no further replay is offered.
                    if (!reply.allowed) return;
                    for (auto member : {&mediation::RewardShowListener::onAdShow,
                                        &mediation::RewardShowListener::onVideoComplete})
                        Post([this, id, member] {
                            if (auto* again = RewardNamed(id))
                                if (auto callback = again->again.*member) callback();
                        });
                    Post([this, id, extra] {
                        if (auto* again = RewardNamed(id))
                            if (auto callback = again->again.onRewardArrived) callback(true, 0, extra);
                    });
                });
        });
    };
    options.onSkipped = [tell] {
        // Skipping reports the skip and then the close; no reward callback is queued, since that
        // happens only in onFinished.
        tell(&mediation::RewardShowListener::onSkippedVideo);
        tell(&mediation::RewardShowListener::onAdClose);
    };
    options.onClosed = [tell] { tell(&mediation::RewardShowListener::onAdClose); };
    screen = SimulatedAdScreen::Show(engine, std::move(options));
    // Goes into the outbox before the screen has counted down at all, so the game hears onAdShow
    // ahead of the completion and reward callbacks.
    tell(&mediation::RewardShowListener::onAdShow);
}

void SimulatedMediationSdk::ShowSplash(int id) {
    auto tell = [this, id](auto member) {
        Post([this, id, member] {
            if (auto* ad = SplashNamed(id))
                if (auto callback = ad->interaction.*member) callback();
        });
    };
    showingId = id;
    SimulatedAdScreen::Options options{
        .network = "CSJ", .kind = "开屏广告", .ecpm = ecpm, .seconds = splashSeconds, .closesWhenDone = true};
    options.onSkipped = [tell] { tell(&mediation::SplashInteractionListener::onAdClose); };
    // The network reports a splash ad the same way whether it was skipped or ran to its end, so
    // the game gets onAdClose in both cases.
    options.onClosed = options.onSkipped;
    screen = SimulatedAdScreen::Show(engine, std::move(options));
    tell(&mediation::SplashInteractionListener::onAdWillShow);
    tell(&mediation::SplashInteractionListener::onAdDidShow);
}

void SimulatedMediationSdk::Forget(int id) {
    // The caller does not say which kind of ad it is. Ids are unique across both maps, so erasing
    // from both removes just that one.
    rewardAds.erase(id);
    splashAds.erase(id);
    if (showingId == id) {
        // Disposing the ad on screen also takes the screen away, without a skip or close callback.
        // Disposing another ad leaves the screen alone.
        showingId = 0;
        if (auto* shown = screen.get()) shown->Remove();
    }
}

mediation::MediationReport SimulatedMediationSdk::Report(const std::string& slotId) const {
    // The figures are the same for all ads apart from the slot id; the channel fields come from
    // the configuration last given to Init, and the eCPM is the current setting, not the one at
    // load time.
    mediation::EcpmInfo shown{.sdkName = "pangle",
                              .slotId = slotId,
                              .ecpm = ecpm,
                              .reqBiddingType = 1,
                              .requestId = "sim-request",
                              .ritType = "splash",
                              .channel = config.userSegment.channel,
                              .subChannel = config.userSegment.subChannel,
                              .scenarioId = "ScenarioId"};
    return {.showEcpm = shown,
            .bestEcpm = shown,
            .adLoadInfo = {{.mediationRit = slotId, .adnName = "pangle", .adType = "splash"}}};
}

void SimulatedMediationSdk::Post(std::function<void()> callback) {
    outbox.push_back(std::move(callback));
}

void SimulatedMediationSdk::Deliver() {
    // Callbacks queued while delivering wait for the next frame.
    std::deque<std::function<void()>> due;
    // Swapping empties the outbox first, so callbacks can post while the loop runs without
    // disturbing it, and a callback that keeps posting cannot hold up the frame.
    due.swap(outbox);
    for (auto& callback : due) {
        if (Take(AdStep::OTHER_THREAD)) {
            std::thread elsewhere(callback);
            // Waiting here keeps the order of callbacks and means the game's code does not run
            // alongside this frame; only the thread it runs on differs.
            elsewhere.join();
        } else {
            callback();
        }
    }
}

void SimulatedMediationSdk::Tick(double seconds) {
    // Delivering first means that a load finishing in this call has its callbacks delivered by the
    // next Tick, even with a step as large as the one Ready uses.
    Deliver();
    std::vector<std::function<void()>> finished;
    for (auto it = loads.begin(); it != loads.end();) {
        it->remaining -= seconds;
        if (it->remaining <= 0) {
            // Taken out of the list here and run after the loop, so a finish step is free to
            // change loads without invalidating the iterator. Loads that end together finish in
            // the order they were added, so an ad comes before its cached callback.
            finished.push_back(std::move(it->finish));
            it = loads.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& finish : finished) finish();
}

bool SimulatedMediationSdk::Busy() const {
    // Unlike the driver's check, this counts an ad screen too, including one that has finished and
    // waits to be closed.
    return !loads.empty() || !outbox.empty() || screen.get() != nullptr;
}

bool SimulatedMediationSdk::Ready() {
    if (loads.empty()) return false;
    // A step this long runs out every timer at once. The resulting callbacks are only queued, so
    // the game hears of them on the next Tick.
    Tick(1e9);
    return true;
}

nlohmann::json SimulatedMediationSdk::State() const {
    // Indexed by the enumerator's integer value, so the order here has to follow that of AdStep.
    static const char* kStepNames[] = {"start", "load", "render", "show", "reward-invalid", "other-thread"};
    nlohmann::json armedSteps = nlohmann::json::array();
    for (AdStep step : armed) armedSteps.push_back(kStepNames[static_cast<int>(step)]);
    nlohmann::json loading = nlohmann::json::array();
    // A successful rewarded load shows up as two entries, "reward" and "reward-cache", and as the
    // second alone once the ad has loaded.
    for (const auto& load : loads) loading.push_back(load.what);
    const auto* shown = screen.get();
    return {{"started", started},
            {"loading", loading},
            {"pendingCallbacks", outbox.size()},
            {"showing", shown ? nlohmann::json(shown->Settings().kind) : nlohmann::json(nullptr)},
            {"armed", armedSteps},
            {"ecpm", ecpm}};
}

}  // namespace sim
