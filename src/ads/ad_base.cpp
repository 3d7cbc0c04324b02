/*
 * Each outcome of an ad request takes the same path: the matching callback is moved into a local,
 * all three members are emptied, and only then is the local called. One request therefore ends in
 * at most one of complete, failed or skip. Failure and skip also write a status line after the
 * callback has run.
 */
#include "ads/ad_base.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "services/debug_control.h"

namespace pemmora {

void AdBase::HandleBaseAdCompleteClose(const mediation::RewardExtraInfo* extraInfo) {
    // Cleared before the call, so a callback that asks for the next ad keeps its new callbacks.
    auto complete = std::move(OnAdCompleteEvent);
    ClearCallBack();
    ToolStaticInterface::SafeInvoke(complete, extraInfo);
}

void AdBase::HandleBaseAdShowError(const std::string& erroMsg) {
    auto failed = std::move(OnAdFailedEvent);
    ClearCallBack();
    ToolStaticInterface::SafeInvoke(failed);
    HandleBaseLogStatus(erroMsg, true);
}

void AdBase::HandleBaseSkipRewardClose() {
    auto skip = std::move(OnAdSkipEvent);
    ClearCallBack();
    ToolStaticInterface::SafeInvoke(skip);
    HandleBaseLogStatus(fmt::format("{0} skip no rewarded", adName), false);
}

void AdBase::HandleBaseLogStatus(const std::string& msg, bool isForce) {
    ShowLogoInfo(msg);
    if (isForce) engine::Log("CSJ_STATUS:_{0}", msg);
}

// A moved-from std::function has an unspecified state, so the explicit nullptr is what makes a
// later SafeInvoke skip it.
void AdBase::ClearCallBack() {
    OnAdCompleteEvent = nullptr;
    OnAdFailedEvent = nullptr;
    OnAdSkipEvent = nullptr;
}

}  // namespace pemmora
