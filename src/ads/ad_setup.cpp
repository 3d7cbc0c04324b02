/*
 * Creates both ad controllers on their own scene objects, then installs the platform bridge's two
 * hooks that start the networks and deliver Tencent answers.
 */
#include "ads/ad_setup.h"

#include "ads/ad_csj_control.h"
#include "ads/ad_tencent_control.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/platform/platform_control.h"

namespace pemmora {

void AddAdControllers(engine::Engine& engine, std::unique_ptr<mediation::MediationSdk> sdk) {
    auto localConfig = engine.resources.LoadText(kMediationLocalConfig);
    // An unreadable configuration is logged and replaced by an empty text; the controllers are
    // still created.
    if (!localConfig) engine::Log("ads: {}", localConfig.error());

    auto* csjObject = engine.CreateObject("AdCsjControl");
    csjObject->AddComponent<AdCsjControl>(std::move(sdk), localConfig ? *localConfig : std::string());
    auto* tencentObject = engine.CreateObject("AdTencentControl");
    tencentObject->AddComponent<AdTencentControl>();

    // Instance is looked up on each call, so a hook skips a controller that is gone.
    PlatformControl::startAdNetworks = [] {
        if (auto* csj = AdCsjControl::Instance.get()) csj->Init();
        if (auto* tencent = AdTencentControl::Instance.get()) tencent->Init();
    };
    PlatformControl::receiveTencentAdInfo = [](const std::string& adInfo) {
        if (auto* tencent = AdTencentControl::Instance.get()) tencent->ReceiveTencentAdInfo(adInfo);
    };
}

}  // namespace pemmora
