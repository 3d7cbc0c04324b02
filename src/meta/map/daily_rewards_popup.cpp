/*
 * Shows the daily rewards as a popup of day tiles with either a claim button or a countdown. The
 * reward state lives in a DailyRewardsClock on an object that outlasts scenes, made on first use
 * and ticked each frame, so the popup can come and go without losing it. The popup subscribes to
 * the state's claim events in Start and drops them in OnDestroy. Every change ends in UpdateUI,
 * which rebuilds the tiles from that state. RegisterTemplates wires the tile and popup objects to
 * these components.
 */
#include "meta/map/daily_rewards_popup.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "engine/engine.h"
#include "meta/audio/audio_manager.h"
#include "meta/map/map_scene.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/shared_screens.h"
#include "meta/ui/widgets.h"

namespace meta {

using namespace engine;
using progression::DailyRewards;

namespace {
constexpr int kTilesPerRow = 4;
constexpr double kHour = 3600, kDay = 24 * kHour;

// clang-format off
// The claim button and the time to the next claim never show together: they share a line.
constexpr Widget kPopupLayout[] = {
    {.name = "Days", .at = {0, 165}},
    {.kind = Kind::Label, .name = "TimeDue", .at = {0, -200}, .size = {580, 56}, .fontSize = 30,
     .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "ClaimButton", .content = "Claim", .at = {0, -200}, .size = {300, 104},
     .fontSize = 46, .skin = "green"},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
    {.kind = Kind::Image, .name = "PanelReward", .content = "UI/Popup/frame_small", .at = {0, -40},
     .size = {540, 400}},
    {.kind = Kind::Image, .name = "RewardCoin", .parent = "PanelReward", .content = "UI/Icons/coin", .at = {0, 70},
     .size = {120, 120}},
    {.kind = Kind::Label, .name = "TxtReward", .parent = "PanelReward", .at = {0, -40}, .size = {480, 60},
     .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "CloseRewardsButton", .parent = "PanelReward", .content = "OK",
     .at = {0, -130}, .size = {220, 88}, .skin = "blue"},
};

constexpr Widget kTileLayout[] = {
    {.kind = Kind::Label, .name = "Day", .at = {0, 50}, .size = {110, 34}, .fontSize = 24, .skin = Skin::Frame},
    {.kind = Kind::Image, .name = "Coin", .content = "UI/Icons/coin", .at = {0, 4}, .size = {62, 62}},
    {.kind = Kind::Label, .name = "Reward", .at = {0, -48}, .size = {110, 40}, .fontSize = 32, .skin = Skin::Frame},
};
// clang-format on
}  // namespace

// Finds the state through its object's name and creates it when there is none. Returns null while
// the store, the game data or the configuration is absent, so callers must check; a later call
// tries again.
DailyRewards* DailyRewardsClock::Instance() {
    if (GameObject* object = engine::Find(kObjectName))
        if (auto* clock = object->GetComponent<DailyRewardsClock>(); clock && clock->rewards)
            return &*clock->rewards;
    Engine& engine = Engine::Get();
    if (!engine.store || !board::GameData::instance || !board::Configure::instance) return nullptr;
    GameObject* object = engine.CreateObject(kObjectName);
    engine.DontDestroyOnLoad(object);
    auto* clock = object->AddComponent<DailyRewardsClock>();
    // The state is built after the component is added, so Update and the lookup above both test
    // `rewards` before using it.
    clock->rewards.emplace(*engine.store, *board::GameData::instance,
                           board::Configure::instance->dailyRewards, engine.wallClock.Now());
    return &*clock->rewards;
}

void DailyRewardsClock::Update() {
    // Unscaled time is passed in, so slowing or pausing the game does not hold up the countdown.
    if (rewards) rewards->Tick(engine().time.unscaledDeltaTime, engine().wallClock.Now());
}

void DailyRewardUI::Refresh() {
    if (auto* label = txtDay.get()) label->text = "Day " + std::to_string(day);
    if (auto* label = txtReward.get()) label->text = std::to_string(reward);
    // Claimed wins over available when both are set.
    if (auto* image = imgBackground.get())
        image->color = isClaimed ? claimedColor : isAvailable ? availableColor : waitingColor;
}

// The rewards are checked before the first UpdateUI, which reads the available and last claimed
// days. Without a reward state nothing is subscribed.
void DailyRewardsInterface::Start() {
    DailyRewards* rewards = DailyRewardsClock::Instance();
    if (!rewards) return;
    rewards->CheckRewards();
    // The state outlives the popup, so the callbacks hold a Ref and do nothing once it no longer
    // yields the popup.
    Ref<DailyRewardsInterface> self = this;
    claimToken = rewards->onClaimPrize.Add([self](int day) {
        if (auto* popup = self.get()) popup->OnClaimPrize(day);
    });
    alreadyToken = rewards->onPrizeAlreadyClaimed.Add([self](int day) {
        if (auto* popup = self.get()) popup->OnPrizeAlreadyClaimed(day);
    });
    UpdateUI();
}

void DailyRewardsInterface::OnDestroy() {
    // Looks the object up directly, since Instance() could create a new clock while the popup is
    // being torn down.
    if (GameObject* object = engine::Find(DailyRewardsClock::kObjectName))
        if (auto* clock = object->GetComponent<DailyRewardsClock>(); clock && clock->rewards) {
            clock->rewards->onClaimPrize.Remove(claimToken);
            clock->rewards->onPrizeAlreadyClaimed.Remove(alreadyToken);
        }
}

// Places tiles in rows of four, each row centred by its own length. With 7 tiles, index 0 has four
// in its row and sits at x = -1.5 spacings. Index 5 is column 1 of row 1, which holds three, so it
// sits at x = 0, one spacing down.
Vec3 DailyRewardsInterface::TilePosition(int index, int count) {
    const int row = index / kTilesPerRow, column = index % kTilesPerRow;
    const int inRow = std::min(kTilesPerRow, count - row * kTilesPerRow);
    const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2) * kTileSpacing.x;
    return {x, -static_cast<float>(row) * kTileSpacing.y, 0};
}

void DailyRewardsInterface::UpdateUI() {
    DailyRewards* rewards = DailyRewardsClock::Instance();
    GameObject* group = dailyRewardsGroup.get();
    if (!rewards || !group) return;
    // The old tiles go first, as each refresh makes a full new set.
    for (const auto& child : group->children()) Destroy(child.get());
    bool anyAvailable = false;
    const int count = static_cast<int>(rewards->rewards.size());
    for (int i = 0; i < count; ++i) {
        GameObject* tile = engine().Instantiate(dailyRewardPrefab, group, TilePosition(i, count));
        auto* ui = tile ? tile->GetComponent<DailyRewardUI>() : nullptr;
        if (!ui) continue;
        tile->localScale = {1, 1, 0};
        ui->day = i + 1;
        ui->reward = rewards->rewards[static_cast<std::size_t>(i)];
        // Days count from 1, so an availableReward of 0 matches no tile. With lastReward 2 and
        // availableReward 3, days 1 and 2 show as claimed, day 3 as available and later days as
        // waiting.
        ui->isAvailable = ui->day == rewards->availableReward;
        ui->isClaimed = ui->day <= rewards->lastReward;
        ui->Refresh();
        anyAvailable |= ui->isAvailable;
    }
    // The button and the countdown get opposite states because they occupy the same place.
    if (auto* button = btnClaim.get()) button->SetActive(anyAvailable);
    if (auto* label = txtTimeDue.get()) {
        label->gameObject->SetActive(!anyAvailable);
        label->text = rewards->TimeDueText();
    }
}

void DailyRewardsInterface::Update() {
    Text* label = txtTimeDue.get();
    DailyRewards* rewards = DailyRewardsClock::Instance();
    // The countdown is followed only while its label is showing; once a day can be claimed the
    // label is hidden and this returns early.
    if (!label || !label->gameObject->activeSelf() || !rewards) return;
    // When the wait runs out, the check comes before the redraw so that the new tiles show its
    // outcome. If no day became available, the label stays up and the next frame tries again.
    if (rewards->UntilNextClaim() <= 0) {
        rewards->CheckRewards();
        UpdateUI();
        return;
    }
    // The text is assigned only when it differs from what is shown, not on every frame.
    if (std::string due = rewards->TimeDueText(); due != label->text) label->text = std::move(due);
}

void DailyRewardsInterface::OnClaimClick() {
    DailyRewards* rewards = DailyRewardsClock::Instance();
    if (!rewards) return;
    // A result above zero is taken as coins paid, and only then do the sound and the coin counter
    // follow. The tiles are redrawn either way, so a refused claim also brings them up to date.
    if (rewards->ClaimPrize(rewards->availableReward) > 0) {
        if (auto* audio = AudioManager::instance.get()) audio->CoinAddAudio();
        CoinCounter::Refresh();
    }
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    if (auto* panel = panelReward.get()) panel->SetActive(true);
    const DailyRewards* rewards = DailyRewardsClock::Instance();
    // The amount is looked up from the day the event carries, not from availableReward, which may
    // have moved on by then.
    if (auto* label = txtReward.get(); label && rewards)
        label->text = "You got " + std::to_string(rewards->RewardOf(day)) + " coins!";
}

void DailyRewardsInterface::OnCloseRewardsClick() {
    if (auto* panel = panelReward.get()) panel->SetActive(false);
}

void DailyRewardsInterface::ButtonClickAudio() {
    if (auto* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

void DailyRewardsInterface::OnResetClick() {
    if (DailyRewards* rewards = DailyRewardsClock::Instance()) {
        // The check follows the reset so that UpdateUI draws the state worked out afresh.
        rewards->Reset();
        rewards->CheckRewards();
    }
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    // Moves the reward clock by 86,400 seconds and redraws. A wait that this ends is picked up by
    // Update, as long as the countdown is showing.
    if (DailyRewards* rewards = DailyRewardsClock::Instance()) rewards->AdvanceClock(kDay);
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    if (DailyRewards* rewards = DailyRewardsClock::Instance()) rewards->AdvanceClock(kHour);
    UpdateUI();
}

}  // namespace meta

namespace meta {

// Registers the tile under the same key that the popup later hands to UpdateUI as its prefab;
// without it there would be no tiles to fill.
void DailyRewardsInterface::RegisterTemplates(Resources& resources) {
    resources.RegisterTemplate(kDailyRewardTile, [](GameObject& root) {
        root.size = {120, 150};
        auto* background = root.AddComponent<Image>("UI/Daily/tile");
        auto* tile = root.AddComponent<DailyRewardUI>();
        const Layout layout = BuildLayout(root, kTileLayout);
        tile->imgBackground = background;
        tile->txtDay = layout.Get<Text>("Day");
        tile->txtReward = layout.Get<Text>("Reward");
    });
    // Shorter than the large frame: two rows of days and one line under them.
    const PopupStyle style{.size = {650, 700}, .title = "Daily Rewards"};
    RegisterPopupTemplate(resources, kDailyRewardsPopup, style, [](PopupBuilder& popup) {
        auto* controller = popup.root.AddComponent<DailyRewardsInterface>();
        // The names looked up below must match those in kPopupLayout, so renaming a widget means
        // changing both places.
        const Layout layout = popup.Add(kPopupLayout);
        controller->dailyRewardPrefab = kDailyRewardTile;
        controller->dailyRewardsGroup = layout.Find("Days");
        controller->txtTimeDue = layout.Get<Text>("TimeDue");
        controller->btnClaim = layout.Find("ClaimButton");
        controller->panelReward = layout.Find("PanelReward");
        controller->txtReward = layout.Get<Text>("TxtReward");
        // The reward panel starts hidden; OnClaimPrize shows it and its OK button hides it again.
        layout.Find("PanelReward")->SetActive(false);
        layout.OnClick("ClaimButton", *controller, &DailyRewardsInterface::OnClaimClick);
        layout.OnClick("CloseRewardsButton", *controller, &DailyRewardsInterface::OnCloseRewardsClick);
    });
}

}  // namespace meta
