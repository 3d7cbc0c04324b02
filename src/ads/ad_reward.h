#pragma once
// The primary network's rewarded video: keeps one video loaded, shows it on request and hands
// the reward's extra information (the shown ad's eCPM) to the caller's completion.
#include <cstdint>
#include <memory>

#include "ads/ad_base.h"

namespace pemmora {

class AdReward : public AdBase {
  public:
    enum class AdState : std::int32_t { NoInit = 1, Requesting = 2, CanShow = 3, LoadError = 4 };

    std::unique_ptr<mediation::RewardVideoAd> rewardVideoAd;
    AdState adState = AdState::NoInit;

    void Init(AdCsjControl& adControl) override;
    void RequestLoadReward();
    void Show();

    // The viewing the reward callbacks answer; each viewing is answered at most once.
    std::uint64_t ShownViewing() const { return shownViewing; }
    bool ViewingAnswered() const { return answeredViewing == shownViewing; }

  private:
    mediation::RewardAdLoadListener LoadListener();
    mediation::RewardShowListener ShowListener(std::uint64_t viewing);
    mediation::RewardShowListener PlayAgainListener();
    mediation::PlayAgainController PlayAgainController();
    void OnRewardArrived(std::uint64_t viewing, bool verify, const mediation::RewardExtraInfo& extraInfo);
    void DisposeRewardAd();

    std::uint64_t shownViewing = 0;     // counts the videos shown
    std::uint64_t answeredViewing = 0;  // the last viewing whose reward, skip or error was handled
};

// The reward callback's status line, from the extra information.
std::string RewardStatusLine(const mediation::RewardExtraInfo& extraInfo);

}  // namespace pemmora
