#pragma once
// One way of reaching the operating system and the maker's Java plug-in: the desktop variant
// or the Android one. PlatformControl forwards every call to exactly one of them.
#include <functional>
#include <string>
#include <utility>

namespace pemmora {

class PlatformBase {
  public:
    explicit PlatformBase(std::string name) : Name(std::move(name)) {}
    virtual ~PlatformBase() = default;
    PlatformBase(const PlatformBase&) = delete;
    PlatformBase& operator=(const PlatformBase&) = delete;

    bool IsNetConnect = false;
    std::string Name;

    virtual void IShowToast(const std::string& toastMsg, bool isLong, bool isCenter) = 0;
    virtual void IShowAlertDialog(const std::string& title, const std::string& message,
                                  const std::string& eventPositiveName,
                                  const std::string& eventNegativeName) = 0;
    virtual void IRegisterNetworkChange(std::function<void(bool)> callback) = 0;
    virtual std::string IGetDeviceUniqueID() = 0;
    virtual std::string IGetDeviceOAID() = 0;
    virtual void IReceiveNetworkChange(bool isNetConnect) = 0;
    virtual void IShowNetworkSetting() = 0;
    virtual void IUnregisterNetworkChange() = 0;
    virtual void IUCInit() = 0;
    virtual void IUCLogin() = 0;
    virtual void IUCExit() = 0;
    virtual void ITencentUnionAdinit(const std::string& initInfo) = 0;
    virtual void IShowTencentSplashAd() = 0;
    virtual void ICacheTencentRewardAd() = 0;
    virtual void IShowTencentRewardAd() = 0;
    virtual void IReceiveTencentAdInfo(const std::string& adInfo) = 0;
    // Ours: whom the second network's next reward is for, signed into its reward receipt.
    virtual void ISetTencentRewardUser(const std::string& userId) = 0;

  protected:
    // What every IRegisterNetworkChange starts with: the flag is down until the next report.
    void ArmNetworkCallBack(std::function<void(bool)> callback) {
        IsNetConnect = false;
        networkCallBack = std::move(callback);
    }
    // Calls the waiting callback, if any, and forgets it.
    void FireNetworkCallBack(bool isNetConnect) {
        if (networkCallBack) std::exchange(networkCallBack, nullptr)(isNetConnect);
    }

  private:
    std::function<void(bool)> networkCallBack;  // one-shot, cleared once called
};

}  // namespace pemmora
