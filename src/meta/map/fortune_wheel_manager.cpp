/*
 * Runs the prize wheel from button press to payout. TurnWheelButtonClick picks a free or a paid
 * turn, and TurnWheel draws the sector, charges a paid turn and fixes _finalAngle, so the outcome
 * is settled before the wheel moves. Update then turns the wheel, and once the time is up reads
 * the sector from the resting angle and gives the award. _isStarted marks the turn in progress and
 * blocks a second one. The two coin amounts mirror the balance in GameData and feed the routine
 * that counts the label to its new value.
 */
#include "meta/map/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/game_data.h"
#include "engine/engine.h"
#include "engine/io/key_value_store.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/map_scene.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/shared_screens.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using board::GameData;
using progression::LUCKY_SPIN_REWARDS;
using progression::LuckySpin;

namespace {
constexpr float kDeltaShown = 1.0f;  // seconds the change stays beside the balance
constexpr float kCountTime = 0.5f;   // seconds the balance counts to its new value

// Without game data the balance reads 0, which also keeps the paid button hidden for any price
// above 0.
int Balance() {
    return GameData::instance ? GameData::instance->playerCoin : 0;
}

// The icons beside a turn's change: the coin, then the boosters of rewards 4 … 11.
const char* const kAwardImages[] = {
    "UI/Icons/coin",
    "UI/Boosters/single_breaker",
    "UI/Boosters/row_breaker",
    "UI/Boosters/column_breaker",
    "UI/Boosters/rainbow_breaker",
    "UI/Boosters/oven_breaker",
    "UI/Boosters/begin_five_moves",
    "UI/Boosters/begin_rainbow",
    "UI/Boosters/begin_bomb_breaker",
};

// clang-format off
constexpr Widget kSpinLayout[] = {
    {.kind = Kind::Image, .name = "Circle", .content = "UI/Spin/wheel", .at = {0, 85}, .size = {440, 440}},
    {.kind = Kind::Image, .name = "Pointer", .content = "UI/Spin/pointer", .at = {0, 318}, .size = {56, 70}},
    {.kind = Kind::Image, .name = "Balance", .content = "UI/Map/counter", .at = {0, -190}, .size = {220, 60}},
    {.kind = Kind::Image, .name = "BalanceCoin", .parent = "Balance", .content = "UI/Icons/coin",
     .anchor = Anchor::Left, .size = {64, 64}, .margin = -10},
    {.kind = Kind::Label, .name = "CurrentCoins", .parent = "Balance", .at = {14, 0}, .size = {150, 50},
     .fontSize = 34},
    {.kind = Kind::Label, .name = "DeltaCoins", .at = {190, -190}, .size = {100, 50}, .fontSize = 36,
     .skin = Skin::Word},
    {.kind = Kind::Image, .name = "DeltaIcon", .parent = "DeltaCoins", .content = "UI/Icons/coin",
     .anchor = Anchor::Right, .size = {48, 48}, .margin = -48},
    {.kind = Kind::Button, .name = "FreeTurnButton", .content = "Free spin", .at = {0, -292}, .size = {320, 104},
     .fontSize = 44, .skin = "green"},
    {.kind = Kind::Button, .name = "PaidTurnButton", .at = {0, -292}, .size = {320, 104}, .skin = "orange"},
    {.kind = Kind::Label, .name = "PaidCaption", .parent = "PaidTurnButton", .content = "Spin", .at = {-52, 4},
     .size = {140, 60}, .fontSize = 44},
    {.kind = Kind::Image, .name = "PaidCoin", .parent = "PaidTurnButton", .content = "UI/Icons/coin",
     .at = {44, 4}, .size = {48, 48}},
    {.kind = Kind::Label, .name = "PaidCost", .parent = "PaidTurnButton", .at = {98, 4}, .size = {70, 60},
     .fontSize = 40},
    {.name = "NextTurnTimerWrapper", .at = {0, -376}, .size = {520, 50}},
    {.kind = Kind::Label, .name = "NextTurnCaption", .parent = "NextTurnTimerWrapper", .content = "Next free spin",
     .at = {-105, 0}, .size = {250, 46}, .fontSize = 28, .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "NextFreeTurnTimerText", .parent = "NextTurnTimerWrapper", .at = {95, 0},
     .size = {150, 46}, .fontSize = 30, .skin = Skin::Frame},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on
}  // namespace

// Skips the call when the object already has the wanted state, since ShowTurnButtons comes through
// here every frame. An empty reference is ignored.
void FortuneWheelManager::Show(const Ref<GameObject>& object, bool shown) {
    if (auto* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

float FortuneWheelManager::Rotation() const {
    const GameObject* wheel = Circle.get();
    return wheel ? wheel->localRotation : 0;
}

// Both amounts begin equal, so the label shows the balance at once, without a count. With no store
// to keep the free turn's time in, free turns are switched off and the timer row is hidden, while
// paid turns still work.
void FortuneWheelManager::Start() {
    _currentCoinsAmount = _previousCoinsAmount = Balance();
    _turnCost = SpinCost;
    if (auto* label = paidCostText.get()) label->text = std::to_string(_turnCost);
    if (auto* label = CurrentCoinsText.get()) label->text = std::to_string(_currentCoinsAmount);
    if (auto* label = DeltaCoinsText.get()) label->gameObject->SetActive(false);
    if (!_isFreeTurnEnabled || !engine().store) {
        Show(NextTurnTimerWrapper, false);
        _isFreeTurnEnabled = false;
        return;
    }
    // The first turn is prepared before SetNextFreeTime reads the next time through the same
    // store.
    LuckySpin(*engine().store).PrepareFirstTurn(engine().wallClock.Now());
    SetNextFreeTime();
}

// Clears the ready flag without looking at the time it has just read. If that time has already
// come, the next UpdateFreeTurnTimer raises the flag again.
void FortuneWheelManager::SetNextFreeTime() {
    if (engine().store)
        _nextFreeTurnTime = LuckySpin(*engine().store).NextFreeTurnTime(engine().wallClock.Now());
    _isFreeTurnAvailable = false;
}

void FortuneWheelManager::Update() {
    // Coins won or spent elsewhere meanwhile (the shop, a daily claim) show here too.
    if (!countCoins || !IsRoutineRunning(countCoins)) {
        // Skipped while UpdateCoinsAmount is counting, as writing the final number here would cut
        // the count short. Both amounts move together, so a change from elsewhere appears in one
        // step and a later count does not begin from a stale value.
        if (const int balance = Balance(); balance != _currentCoinsAmount) {
            _currentCoinsAmount = _previousCoinsAmount = balance;
            if (auto* label = CurrentCoinsText.get()) label->text = std::to_string(balance);
        }
    }
    // The buttons follow the flags as they stand before the timer is checked, so a free turn that
    // falls due in this frame gets its button in the next one.
    ShowTurnButtons();
    if (_isFreeTurnEnabled) UpdateFreeTurnTimer();
    if (!_isStarted) return;
    _currentLerpRotationTime += engine().time.deltaTime;
    GameObject* wheel = Circle.get();
    if (_currentLerpRotationTime <= LuckySpin::kSpinTime) {
        // The angle is worked out afresh from the elapsed time, not added up per frame, so the
        // frame rate does not change the path. With a start of 0, a final angle of -1530 and s at
        // 0.5, the wheel stands at -765.
        const float s = LuckySpin::Smootherstep(_currentLerpRotationTime / LuckySpin::kSpinTime);
        if (wheel) wheel->localRotation = _startAngle + (_finalAngle - _startAngle) * s;
        return;
    }
    _currentLerpRotationTime = LuckySpin::kSpinTime;
    _isStarted = false;
    // Drops the full turns but keeps the sign: -1530 becomes -90. The result is the resting angle
    // that GiveAwardByAngle reads and the start of the next turn, so it must be set before the
    // award is given.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (wheel) wheel->localRotation = _startAngle;
    GiveAwardByAngle();
    // The award has just put its change on screen. An earlier hide still waiting would take it
    // away too soon, so that one is stopped and a fresh wait begins.
    StopRoutine(hideDelta);
    hideDelta = StartRoutine(HideCoinsDelta());
}

// Pays out a turn cut off by closing the popup. It works from _finalAngle because the wheel has
// not reached its rest, and goes straight to LuckySpin::GiveAward, since RewardCoins would write
// labels and start routines on an object that is going away. Clearing _isStarted first keeps the
// award to a single payment.
void FortuneWheelManager::OnDestroy() {
    GameData* data = GameData::instance.get();
    if (!_isStarted || !data) return;
    _isStarted = false;
    if (auto sector = LuckySpin::SectorAtRotation(std::fmod(_finalAngle, 360.0f)))
        LuckySpin::GiveAward(sectors[static_cast<std::size_t>(*sector - 1)], *data, boosterRewardCount);
    CoinCounter::Refresh();
}

// A ready free turn comes before a paid one, so at most one of the two buttons is up. The paid
// button disappears during a spin or when the balance is below the price. A free turn falling due
// during a paid spin shows its button at once, but TurnWheelButtonClick ignores it until the wheel
// stops.
void FortuneWheelManager::ShowTurnButtons() {
    if (_isFreeTurnAvailable) {
        Show(FreeTurnButton, true);
        Show(PaidTurnButton, false);
    } else if (_isPaidTurnEnabled) {
        Show(FreeTurnButton, false);
        Show(PaidTurnButton, !_isStarted && _currentCoinsAmount >= _turnCost);
    } else {
        Show(FreeTurnButton, false);
        Show(PaidTurnButton, false);
    }
}

void FortuneWheelManager::UpdateFreeTurnTimer() {
    if (_isFreeTurnAvailable) return;
    const double left = static_cast<double>(_nextFreeTurnTime.ticks - engine().wallClock.Now().ticks) /
                        static_cast<double>(DateTime::kTicksPerSecond);
    std::string text = LuckySpin::FreeTurnTimerText(left);
    // The turn counts as ready with less than a whole second left, so 0.9 seconds is enough. From
    // then on the early return above leaves the label with the text written in this call.
    if (left < 1) _isFreeTurnAvailable = true;
    if (auto* label = NextFreeTurnTimerText.get(); label && label->text != text)
        label->text = std::move(text);
}

// A turn at a time: a press while the wheel spins does nothing.
void FortuneWheelManager::TurnWheelButtonClick() {
    if (_isStarted) return;
    if (_isFreeTurnAvailable)
        TurnWheel(true);
    else if (_isPaidTurnEnabled && _currentCoinsAmount >= _turnCost)
        TurnWheel(false);
}

// Starts a turn, provided none is running and game data exists. Whether a free turn is ready is
// the caller's decision, as TurnWheelButtonClick makes it; the price is checked here again against
// the live balance, not the copy behind the label.
void FortuneWheelManager::TurnWheel(bool isFree) {
    GameData* data = GameData::instance.get();
    if (_isStarted || !data) return;
    if (!isFree && data->playerCoin < _turnCost) return;  // never below 0
    _currentLerpRotationTime = 0;
    for (int i = 0; i < LuckySpin::kSectors; ++i)
        _sectorsAngles[static_cast<std::size_t>(i)] = 30.0f * (i + 1);
    const int index = engine().random.Range(0, LuckySpin::kSectors);
    _isStarted = true;
    _finalAngle = LuckySpin::FinalAngle(index);
    // Kept from before the charge, so the count on the label begins at the old balance.
    _previousCoinsAmount = _currentCoinsAmount;
    if (isFree) {
        // The turn is stamped first, so that the next free time is worked out with this turn
        // already recorded. A free turn changes no coins and therefore leaves before the charge
        // and the count.
        if (engine().store) LuckySpin(*engine().store).StampFreeTurn(engine().wallClock.Now());
        SetNextFreeTime();
        return;
    }
    data->SavePlayerCoin(data->playerCoin - _turnCost);
    _currentCoinsAmount = data->playerCoin;
    ShowDelta("-" + std::to_string(_turnCost), awardImage.empty() ? std::string() : awardImage[0]);
    if (auto* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    CoinCounter::Refresh();
    StopRoutine(hideDelta);
    hideDelta = StartRoutine(HideCoinsDelta());
    // A count still running from an earlier change would write to the same label, so it is stopped
    // before the new one starts.
    StopRoutine(countCoins);
    countCoins = StartRoutine(UpdateCoinsAmount());
}

// Sectors are numbered from 1 and the array from 0, hence the minus one: sector 12 reads entry 11.
// An angle that gives no sector pays nothing.
void FortuneWheelManager::GiveAwardByAngle() {
    if (auto sector = LuckySpin::SectorAtRotation(_startAngle))
        RewardCoins(sectors[static_cast<std::size_t>(*sector - 1)]);
}

// Gives the award on the live balance and shows what changed. A booster leaves the coins alone, so
// the counter and the counting routine run for coin awards alone.
void FortuneWheelManager::RewardCoins(LUCKY_SPIN_REWARDS award) {
    GameData* data = GameData::instance.get();
    if (!data) return;
    _previousCoinsAmount = _currentCoinsAmount;
    const int amount = LuckySpin::GiveAward(award, *data, boosterRewardCount);
    _currentCoinsAmount = data->playerCoin;
    // Coin awards use icon 0, and booster rewards 4 to 11 map to icons 1 to 8, so reward 6 takes
    // icon 3. A negative result would turn into a huge index, which the size test below answers
    // with no icon.
    const auto icon =
        static_cast<std::size_t>(LuckySpin::CoinsOf(award) > 0 ? 0 : static_cast<int>(award) - 3);
    ShowDelta("+" + std::to_string(amount), icon < awardImage.size() ? awardImage[icon] : std::string());
    if (auto* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    if (LuckySpin::CoinsOf(award) > 0) {
        CoinCounter::Refresh();
        StopRoutine(countCoins);
        countCoins = StartRoutine(UpdateCoinsAmount());
    }
}

void FortuneWheelManager::ShowDelta(const std::string& text, const std::string& icon) {
    if (auto* label = DeltaCoinsText.get()) {
        label->text = text;
        label->gameObject->SetActive(true);
    }
    // An empty name leaves the previous picture in place.
    if (auto* image = CoinsDeltaImage.get(); image && !icon.empty()) image->sprite = icon;
}

Routine FortuneWheelManager::HideCoinsDelta() {
    co_await WaitForSeconds(kDeltaShown);
    if (auto* label = DeltaCoinsText.get()) label->gameObject->SetActive(false);
}

// Counts the label from the previous amount to the current one. Going from 100 to 75, halfway
// through gives 87.5, shown as 87. The loop can end short of the target, so the exact amount is
// written afterwards and the two amounts are made equal again.
Routine FortuneWheelManager::UpdateCoinsAmount() {
    for (float elapsed = 0; elapsed < kCountTime; elapsed += engine().time.deltaTime) {
        const float progress = std::clamp(elapsed / kCountTime, 0.0f, 1.0f);
        const auto shown = static_cast<int>(
            std::floor(_previousCoinsAmount +
                       progress * static_cast<float>(_currentCoinsAmount - _previousCoinsAmount)));
        if (auto* label = CurrentCoinsText.get()) label->text = std::to_string(shown);
        co_await EndOfFrame();
    }
    _previousCoinsAmount = _currentCoinsAmount;
    if (auto* label = CurrentCoinsText.get()) label->text = std::to_string(_currentCoinsAmount);
}

void FortuneWheelManager::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

}  // namespace meta

namespace meta {

// Builds the popup and ties its parts to the manager by name, so a name changed in kSpinLayout
// must be changed here as well. Both turn buttons call the same handler, which decides from the
// state which kind of turn to start.
void FortuneWheelManager::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(
        resources, kLuckySpinPopup, {.size = {650, 900}, .title = "Lucky Spin"}, [](PopupBuilder& popup) {
            auto* wheel = popup.root.AddComponent<FortuneWheelManager>();
            const Layout layout = popup.Add(kSpinLayout);
            wheel->Circle = layout.Find("Circle");
            wheel->PaidTurnButton = layout.Find("PaidTurnButton");
            wheel->FreeTurnButton = layout.Find("FreeTurnButton");
            wheel->NextTurnTimerWrapper = layout.Find("NextTurnTimerWrapper");
            wheel->DeltaCoinsText = layout.Get<Text>("DeltaCoins");
            wheel->CurrentCoinsText = layout.Get<Text>("CurrentCoins");
            wheel->NextFreeTurnTimerText = layout.Get<Text>("NextFreeTurnTimerText");
            wheel->CoinsDeltaImage = layout.Get<Image>("DeltaIcon");
            wheel->paidCostText = layout.Get<Text>("PaidCost");
            // The caption ends where the time begins (after its two leading spaces).
            layout.Get<Text>("NextTurnCaption")->align = TextAlign::RIGHT;
            wheel->NextFreeTurnTimerText->align = TextAlign::LEFT;
            wheel->awardImage.assign(std::begin(kAwardImages), std::end(kAwardImages));
            layout.OnClick("FreeTurnButton", *wheel, &FortuneWheelManager::TurnWheelButtonClick);
            layout.OnClick("PaidTurnButton", *wheel, &FortuneWheelManager::TurnWheelButtonClick);
        });
}

}  // namespace meta
