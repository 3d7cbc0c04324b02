#pragma once
// The primary ad network's mediation SDK as the game expects it, for desktop runs and tests:
// it starts, loads rewarded videos and splash ads after a delay, and shows full-screen ads of
// its own drawing (SimulatedAdScreen). Every answer reaches the game on a later frame, on the
// main thread. Scripts and tests can make any step fail, hurry a load, offer a second viewing
// or deliver the next callback on another thread.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "ads/mediation_sdk.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "sim/reward_signing.h"

namespace sim {

class SimulatedAdScreen;

enum class AdStep { START, LOAD, RENDER, SHOW, REWARD_INVALID, OTHER_THREAD };
// "start", "load", "render", "show", "reward-invalid", "other-thread".
std::optional<AdStep> AdStepNamed(const std::string& name);

class SimulatedMediationSdk final : public pemmora::mediation::MediationSdk {
  public:
    explicit SimulatedMediationSdk(engine::Engine& engine);
    ~SimulatedMediationSdk() override;

    void Init(const pemmora::mediation::SdkConfig& config) override;
    void Start(std::function<void(bool success, const std::string& message)> callback) override;
    std::unique_ptr<pemmora::mediation::AdLoader> CreateAdNative() override;

    // --- what scripts, tests and the shell control ---
    std::string ecpm = "12.5";     // the eCPM text of every reward
    double rewardLoadSeconds = 1;  // until a rewarded video is cached (loaded halfway)
    double splashLoadSeconds = 0.5;
    double watchSeconds = 5;      // a rewarded video's countdown
    double splashSeconds = 3;     // a splash ad's countdown
    bool offerPlayAgain = false;  // ask for a second viewing after the first reward
    // Signs each reward for the user the game names (SetRewardUser); none = no receipts.
    SignReward signReward;

    // The next such step fails (start failure, load error, render failure, show error,
    // reward with valid = false) or its callback comes on another thread.
    void Fail(AdStep step) { armed.insert(step); }
    // Finishes every load under way now; false when none is.
    bool Ready();
    // Runs frames' worth of delivery: answers that are due reach the game.
    void Tick(double seconds);
    // Loads under way, callbacks not yet delivered or an ad on the screen.
    bool Busy() const;

    const pemmora::mediation::SdkConfig& Config() const { return config; }
    // Loads under way, the ad showing and the steps armed to fail, for the dump.
    nlohmann::json State() const;

    // The handles call back into their SDK.
    struct RewardAdState;
    struct SplashAdState;

  private:
    class Loader;
    class RewardAd;
    class Splash;
    struct PendingLoad {
        double remaining = 0;
        std::function<void()> finish;
        std::string what;
    };

    void LoadReward(const pemmora::mediation::RewardSlot& slot,
                    pemmora::mediation::RewardAdLoadListener listener);
    void LoadSplash(const pemmora::mediation::SplashSlot& slot, pemmora::mediation::SplashAdListener listener,
                    int timeoutMs);
    void ShowReward(int id);
    void ShowSplash(int id);
    void Forget(int id);
    // Queues a callback; it runs on the next delivery (on another thread when armed so).
    void Post(std::function<void()> callback);
    void Deliver();
    bool Take(AdStep step) { return armed.erase(step) > 0; }
    RewardAdState* RewardNamed(int id);
    SplashAdState* SplashNamed(int id);
    pemmora::mediation::MediationReport Report(const std::string& slotId) const;

    engine::Engine& engine;
    engine::Ref<engine::GameObject> driver;  // ticks the SDK every frame
    pemmora::mediation::SdkConfig config;
    bool started = false;
    std::set<AdStep> armed;
    std::deque<std::function<void()>> outbox;
    std::vector<PendingLoad> loads;
    std::map<int, RewardAdState*> rewardAds;
    std::map<int, SplashAdState*> splashAds;
    int nextId = 1;
    int showingId = 0;  // the ad whose screen is up
    engine::Ref<SimulatedAdScreen> screen;
};

}  // namespace sim
