#pragma once
// The game's single door to the operating system and the maker's Java plug-in: toasts,
// alerts, network state, the device identifier, the login SDK and the second ad network.
// Lives on a scene object that survives scene loads; the plug-in's answers arrive as
// messages to this object, addressed by method name.
#include <functional>
#include <memory>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/singleton.h"
#include "services/platform/platform_base.h"
#include "services/platform/platform_type.h"

namespace pemmora {

class PlatformControl : public engine::Component {
  public:
    using PlatformFactory = std::function<std::unique_ptr<PlatformBase>(PlatformControl&)>;

    // `makePlatform` builds the platform on first use; `engineDeviceId` is the fallback
    // identifier when the platform reports no OAID.
    PlatformControl(PlatformType type, PlatformFactory makePlatform,
                    std::function<std::string()> engineDeviceId);

    static inline engine::Singleton<PlatformControl> Instance;
    static inline PlatformType _platformType = PlatformType::NONE;
    static PlatformType CurrentPlatformType();
    static bool Android() { return CurrentPlatformType() == PlatformType::ANDROID; }
    static bool IOS() { return CurrentPlatformType() == PlatformType::IOS; }

    // Installed by the ad layer: starts both ad networks; receives the second network's
    // messages from the plug-in.
    static inline std::function<void()> startAdNetworks;
    static inline std::function<void(const std::string&)> receiveTencentAdInfo;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ShowToast(const std::string& msg, bool isLong, bool isCenter);
    void ShowAlertDialog(const std::string& title, const std::string& message, const std::string& pos,
                         const std::string& neg);
    void ShowAlertDialogPositive(const std::string& title, const std::string& message);
    void ShowAlertDialogNegative(const std::string& title, const std::string& message);
    bool IsNetConnect();
    // The flag; when down, first the long centred toast "当前无法连接网络".
    bool IsNetConnectTips();
    void RegisterNetworkChange(std::function<void(bool)> callback);
    void ShowNetworkSetting();
    std::string GetDeviceUniqueID();
    // MD5 (lower-case hex) of the platform OAID, or of the engine identifier when there is
    // none (empty, or all zeros as with limited ad tracking).
    std::string GetDeviceOAID();
    static std::string ComputeMd5Hash(const std::string& input);
    void UCInit();
    void UCLogin();
    void UCExit();
    void TencentUnionAdinit(const std::string& initInfo);
    void ShowTencentSplashAd();
    void CacheTencentRewardAd();
    void ShowTencentRewardAd();
    void SetTencentRewardUser(const std::string& userId);
    void InitAdShowSplashAd();

    // Messages from the plug-in.
    void ReceiveNetworkChange(const std::string& netRes);
    void ReceiveUcInit(const std::string& para);
    void ReceiveUcLogin(const std::string& sid);
    void ReceiveTencentAd(const std::string& adInfo);

    PlatformBase& CurrentPlatform();

  private:
    PlatformFactory makePlatform;
    std::function<std::string()> engineDeviceId;
    std::unique_ptr<PlatformBase> _currentPlatform;
};

// A network report from the plug-in: connected only for a decimal integer above zero.
bool IsConnectedReport(const std::string& netRes);

}  // namespace pemmora
