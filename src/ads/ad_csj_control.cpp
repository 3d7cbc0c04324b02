/*
 * Brings up the mediation SDK and hands its result on to the two ad controllers. Init creates the
 * controllers, records the calling thread and starts the SDK; the start callback then initialises
 * the controllers, which fetch ads through Loader. The thread number recorded here is what the
 * listeners of both controllers compare against before they touch callbacks or the log.
 */
#include "ads/ad_csj_control.h"

#include <atomic>

#include "ads/ad_log.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/debug_control.h"
#include "services/web/ad_config.h"

namespace pemmora {

AdCsjControl::AdCsjControl(std::unique_ptr<mediation::MediationSdk> sdk, std::string localConfig)
    : sdk(std::move(sdk)), localConfig(std::move(localConfig)) {
    wantsUpdate = false;
}

// The ads go before the loader and the SDK that made them.
AdCsjControl::~AdCsjControl() {
    AdReward.reset();
    AdSplash.reset();
    loader.reset();
}

// Numbers are handed out from 1 as threads first ask, so MainThreadId's initial 0 matches no
// thread and OnMainThread is false until Init has run.
int AdCsjControl::CurrentThreadNumber() {
    static std::atomic<int> next{1};
    thread_local const int number = next++;
    return number;
}

void AdCsjControl::Awake() {
    Instance = this;
    engine().DontDestroyOnLoad(gameObject);
}

void AdCsjControl::OnDestroy() {
    // Leaves Instance alone when another controller has since taken it over.
    if (Instance == this) Instance = nullptr;
}

mediation::SdkConfig AdCsjControl::SdkConfiguration() const {
    return {.appId = AdConfig::CSJ_APP_ID,
            .appName = AdConfig::CSJ_APP_NAME,
            .useMediation = AdConfig::CSJ_USE_MEDIATION,
            .debug = true,
            .customLocalConfig = localConfig,
            .userSegment = {.age = 18,
                            .gender = "male",
                            .channel = "mediation-kiln",
                            .subChannel = "mediation-sub-kiln",
                            .userId = "mediation-userId-kiln",
                            .userValueGroup = "mediation-user-value-kiln",
                            .customInfos = {{"customKey", "customValue"}}},
            .privacy = {.canUsePhoneState = false,
                        .canUseRecordAudio = true,
                        .canUseLocation = false,
                        .latitude = 39.4,
                        .longitude = 115.7,
                        .mediation = {.canUseOaid = false,
                                      .limitPersonalAds = false,
                                      .programmaticRecommend = false,
                                      .forbiddenCaid = false}}};
}

void AdCsjControl::Init() {
    if (!sdk) {
        engine::Log("CSJM_Kiln: this platform has no ad SDK; no ads are shown");
        return;
    }
    // Both controllers and MainThreadId must exist before Start, because SdkInitCallback
    // dereferences the controllers and their listeners check the thread.
    AdReward = std::make_unique<pemmora::AdReward>();
    AdSplash = std::make_unique<pemmora::AdSplash>();
    MainThreadId = CurrentThreadNumber();
    sdk->Init(SdkConfiguration());
    // The callback goes through a Ref and tests it, so an answer that finds no controller is
    // dropped.
    engine::Ref<AdCsjControl> self = this;
    sdk->Start([self](bool success, const std::string& message) {
        if (auto* control = self.get()) control->SdkInitCallback(success, message);
    });
}

void AdCsjControl::SdkInitCallback(bool success, const std::string& message) {
    AdSplash->Init(*this);
    AdReward->Init(*this);
    ShowLogoInfo(std::string("CSJM_Kiln sdk初始化结束：success: ") + BoolText(success) +
                 ", message: " + message);
}

// Needs a non-null `sdk`. The controller keeps ownership of the loader, so callers must not hold
// the reference beyond its life.
mediation::AdLoader& AdCsjControl::Loader() {
    if (!loader) loader = sdk->CreateAdNative();
    return *loader;
}

}  // namespace pemmora
