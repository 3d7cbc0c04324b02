#pragma once
// Daily rewards on screen: the run's hidden rewards object with its one-second clock, the
// popup ("DailyRewardsPopup") with a tile per day of the cycle, the claim button, the
// announcement "You got N coins!" and the countdown to the next claim, and its three test
// actions (reset, a day on, an hour on).
#include <optional>
#include <string>

#include "engine/fwd.h"
#include "engine/object.h"
#include "progression/daily_rewards.h"

namespace meta {

// On the hidden object "DailyRewards", which survives scene changes.
class DailyRewardsClock : public engine::Component {
  public:
    static constexpr const char* kObjectName = "DailyRewards";

    // The run's daily rewards, made on first use; null without the run's stores.
    static progression::DailyRewards* Instance();

    std::optional<progression::DailyRewards> rewards;
    void Update() override;
};

// One day's tile.
class DailyRewardUI : public engine::Component {
  public:
    engine::Ref<engine::Text> txtDay, txtReward;
    engine::Ref<engine::Image> imgBackground;
    int day = 0, reward = 0;
    bool isClaimed = false, isAvailable = false;
    engine::Color availableColor{1.0f, 0.93f, 0.45f, 1};
    engine::Color claimedColor{0.62f, 0.87f, 0.55f, 1};
    engine::Color waitingColor = engine::Color::White();  // neither, as the tile was made

    DailyRewardUI() { wantsUpdate = false; }
    void Refresh();
};

class DailyRewardsInterface : public engine::Component {
  public:
    std::string dailyRewardPrefab;  // the tile's template
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<engine::Text> txtReward;
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<engine::Text> txtTimeDue;
    engine::Ref<engine::GameObject> dailyRewardsGroup;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClaimClick();
    void UpdateUI();
    void OnClaimPrize(int day);
    void OnPrizeAlreadyClaimed(int /*day*/) {}  // nothing to show
    void OnCloseRewardsClick();
    void ButtonClickAudio();
    void OnResetClick();
    void OnAdvanceDayClick();
    void OnAdvanceHourClick();

    // The popup and the tile templates.
    static void RegisterTemplates(engine::Resources& resources);

    // Where tile `index` of `count` sits in the group: rows of four, the last row centred.
    static engine::Vec3 TilePosition(int index, int count);
    static constexpr engine::Vec2 kTileSpacing{136, 170};

  private:
    int claimToken = 0, alreadyToken = 0;
};

}  // namespace meta
