#pragma once
// The Android platform: every operation is a static call into the maker's Java plug-in
// ("com.velk.kilntool"); its answers come back as messages to PlatformControl's object.
#include <memory>
#include <string>

#include "engine/io/java_bridge.h"
#include "services/platform/platform_base.h"

namespace pemmora {

class PlatformControl;

class PlatformAndroid final : public PlatformBase {
  public:
    static constexpr const char* _libName = "com.velk.kilntool";

    PlatformAndroid(PlatformControl& control, std::unique_ptr<engine::JavaBridge> bridge);

    engine::JavaBridge& Bridge() { return *bridge; }

    void IShowToast(const std::string& toastMsg, bool isLong, bool isCenter) override;
    void IShowAlertDialog(const std::string& title, const std::string& message,
                          const std::string& eventPositiveName,
                          const std::string& eventNegativeName) override;
    void IRegisterNetworkChange(std::function<void(bool)> callback) override;
    std::string IGetDeviceUniqueID() override;
    std::string IGetDeviceOAID() override;
    void IReceiveNetworkChange(bool isNetConnect) override;
    void IShowNetworkSetting() override;
    void IUnregisterNetworkChange() override;
    void IUCInit() override;
    void IUCLogin() override;
    void IUCExit() override;
    void ITencentUnionAdinit(const std::string& initInfo) override;
    void IShowTencentSplashAd() override;
    void ICacheTencentRewardAd() override;
    void IShowTencentRewardAd() override;
    void IReceiveTencentAdInfo(const std::string& adInfo) override;
    void ISetTencentRewardUser(const std::string& userId) override;

    // "com.velk.kilntool.<shortName>"
    static std::string ClassName(const std::string& shortName);

  private:
    // The ActivityTool class; its first use registers PlatformControl's object with the plug-in.
    const std::string& ActivityTool();
    std::string CachedIdentifier(const char* method);

    PlatformControl& control;
    std::unique_ptr<engine::JavaBridge> bridge;
    std::string activityTool;  // empty until first used
    std::string deviceUniqueID;  // identifier cache; "" until first asked
    const std::string aliLoginControl = ClassName("AliLoginControl");
    const std::string tencentAdControl = ClassName("TencentAdControl");
};

}  // namespace pemmora
