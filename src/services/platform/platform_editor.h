#pragma once
// The desktop platform: toasts and alerts in the game window (and the engine log), a TCP
// probe for the network state, and no login SDK (the desktop boot calls the backend itself).
#include <string>

#include "engine/routine.h"
#include "services/platform/network_probe.h"
#include "services/platform/platform_base.h"

namespace pemmora {

class PlatformControl;

class PlatformEditor final : public PlatformBase {
  public:
    static constexpr int _timeOut = 2;       // seconds a probe may take
    static constexpr int _timeInterval = 1;  // seconds between probes

    // `deviceId` is this installation's identifier, answered for both identifier calls.
    PlatformEditor(PlatformControl& control, ProbeTarget probeTarget, std::string deviceId);

    void IShowToast(const std::string& toastMsg, bool isLong, bool isCenter) override;
    void IShowAlertDialog(const std::string& title, const std::string& message,
                          const std::string& eventPositiveName,
                          const std::string& eventNegativeName) override;
    void IRegisterNetworkChange(std::function<void(bool)> callback) override;
    std::string IGetDeviceUniqueID() override { return deviceId; }
    std::string IGetDeviceOAID() override { return deviceId; }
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

  private:
    engine::Routine Probe(double delaySeconds);
    void StartProbe(double delaySeconds);

    PlatformControl& control;
    NetworkProbe probe;
    std::string deviceId;
    engine::RoutineHandle probing;
};

}  // namespace pemmora
