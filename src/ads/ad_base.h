#pragma once
// What the primary network's two ad controllers share: the caller's three callbacks, each
// called at most once per request and then cleared, and the status log.
#include <functional>
#include <string>

#include "ads/mediation_sdk.h"
#include "engine/object.h"

namespace pemmora {

class AdCsjControl;

class AdBase {
  public:
    using CompleteCallback = std::function<void(const mediation::RewardExtraInfo* extraInfo)>;
    virtual ~AdBase() = default;

    CompleteCallback OnAdCompleteEvent;     // reward (rewarded video) or close (splash, no extra info)
    std::function<void()> OnAdFailedEvent;  // showing failed
    std::function<void()> OnAdSkipEvent;    // the user skipped the video
    bool isInit = false;
    std::string adName = "Ad";
    engine::Ref<AdCsjControl> adCtrl;

    virtual void Init(AdCsjControl& adControl) = 0;
    virtual void HandleBaseNoInit() {}
    virtual void HandleBaseAdCompleteClose(const mediation::RewardExtraInfo* extraInfo);
    virtual void HandleBaseAdShowError(const std::string& erroMsg);
    virtual void HandleBaseSkipRewardClose();
    // On-screen log; `isForce` also writes "CSJ_STATUS:_{0}" to the engine log.
    virtual void HandleBaseLogStatus(const std::string& msg, bool isForce);
    void ClearCallBack();
};

// Calls the callback only when it is set.
struct ToolStaticInterface {
    template <typename Callback, typename... Args>
    static void SafeInvoke(const Callback& action, Args&&... args) {
        if (action) action(std::forward<Args>(args)...);
    }
};

}  // namespace pemmora
