#pragma once
// Fluent setters for a request's callbacks: AdExpand::SetAdSkip(AdExpand::SetAdComplete(ad, f), g).
#include "ads/ad_base.h"

namespace pemmora::AdExpand {

template <typename T>
T& SetAdComplete(T& t, AdBase::CompleteCallback action) {
    t.OnAdCompleteEvent = std::move(action);
    return t;
}
template <typename T>
T& SetAdFailed(T& t, std::function<void()> action) {
    t.OnAdFailedEvent = std::move(action);
    return t;
}
template <typename T>
T& SetAdSkip(T& t, std::function<void()> action) {
    t.OnAdSkipEvent = std::move(action);
    return t;
}

}  // namespace pemmora::AdExpand
