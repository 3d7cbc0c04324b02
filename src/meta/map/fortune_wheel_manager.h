#pragma once
// The lucky spin popup ("LuckySpinPopup"): the wheel, the free-turn button while a free turn
// is ready (with the time to the next one otherwise), the paid-turn button while the
// balance covers a turn, and the balance with what the last turn changed ("-25", "+10",
// "+2" beside the reward's icon). A turn spins for four seconds; where the wheel stops
// gives the reward. Coins are charged and given on the balance as it is at that moment.
#include <array>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "progression/lucky_spin.h"

namespace meta {

class FortuneWheelManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> PaidTurnButton, FreeTurnButton, Circle, NextTurnTimerWrapper;
    engine::Ref<engine::Text> DeltaCoinsText, CurrentCoinsText, NextFreeTurnTimerText;
    engine::Ref<engine::Text> paidCostText;  // the price on the paid-turn button
    engine::Ref<engine::Image> CoinsDeltaImage;

    int SpinCost = progression::LuckySpin::kSpinCost;
    int boosterRewardCount = progression::LuckySpin::kBoosterRewardCount;
    // Index 0 the coin icon, 1 … 8 the icons of the booster rewards 4 … 11.
    std::vector<std::string> awardImage;
    progression::LuckySpin::Sectors sectors = progression::LuckySpin::kDefaultSectors;  // Sector1 … Sector12

    bool _isStarted = false;  // spinning
    std::array<float, progression::LuckySpin::kSectors> _sectorsAngles{};
    float _finalAngle = 0, _startAngle = 0, _currentLerpRotationTime = 0;
    int _turnCost = progression::LuckySpin::kSpinCost;
    int _currentCoinsAmount = 0, _previousCoinsAmount = 0;  // the counter shows a move between them
    engine::DateTime _nextFreeTurnTime;
    bool _isPaidTurnEnabled = true, _isFreeTurnEnabled = true, _isFreeTurnAvailable = false;

    void Start() override;
    void Update() override;
    // A wheel closed while it turns still gives what it stops on.
    void OnDestroy() override;

    void TurnWheelButtonClick();
    void TurnWheelForFree() { TurnWheel(true); }
    void TurnWheelForCoins() { TurnWheel(false); }
    void TurnWheel(bool isFree);
    void SetNextFreeTime();
    void GiveAwardByAngle();
    void RewardCoins(progression::LUCKY_SPIN_REWARDS award);
    void ShowTurnButtons();
    void UpdateFreeTurnTimer();
    engine::Routine HideCoinsDelta();
    engine::Routine UpdateCoinsAmount();
    void ButtonClickAudio();

    // The wheel's rotation now, degrees (negative clockwise).
    float Rotation() const;

    static void RegisterTemplate(engine::Resources& resources);

  private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    void ShowDelta(const std::string& text, const std::string& icon);
    engine::RoutineHandle hideDelta, countCoins;
};

}  // namespace meta
