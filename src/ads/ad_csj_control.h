#pragma once
// The primary ad network: starts its mediation SDK once the backend switched ads on, and owns
// the rewarded-video and splash controllers. Lives on a scene object kept across scene loads.
#include <memory>
#include <string>

#include "ads/ad_reward.h"
#include "ads/ad_splash.h"
#include "ads/mediation_sdk.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"

namespace pemmora {

class AdCsjControl : public engine::Component {
  public:
    // `sdk` is the network's SDK (none on a desktop run: Init then does nothing);
    // `localConfig` the account's opaque mediation configuration.
    AdCsjControl(std::unique_ptr<mediation::MediationSdk> sdk, std::string localConfig);
    ~AdCsjControl() override;

    static inline engine::Singleton<AdCsjControl> Instance;
    static inline int MainThreadId = 0;  // the thread that called Init
    static inline int MNowPlayAgainCount = 0;
    static inline int MNextPlayAgainCount = 0;

    // Created by Init.
    std::unique_ptr<pemmora::AdReward> AdReward;
    std::unique_ptr<pemmora::AdSplash> AdSplash;
    // The phone's display density (pixels per density-independent unit) for the splash size.
    float displayDensity = 2.0f;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void SdkInitCallback(bool success, const std::string& message);
    mediation::AdLoader& Loader();  // created on first use
    mediation::MediationSdk* Sdk() { return sdk.get(); }

    static bool OnMainThread() { return CurrentThreadNumber() == MainThreadId; }
    // A small number naming the calling thread, the same for every call on one thread.
    static int CurrentThreadNumber();
    // The configuration Init hands to the SDK.
    mediation::SdkConfig SdkConfiguration() const;

  private:
    std::unique_ptr<mediation::MediationSdk> sdk;  // first: outlives the ads it handed out
    std::unique_ptr<mediation::AdLoader> loader;
    std::string localConfig;
};

}  // namespace pemmora
