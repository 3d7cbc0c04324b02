/*
 * Lays out the coin shop from a widget table and grants the coins of the pack the player picks.
 * RegisterTemplate hands over a builder that adds the component to the popup's root and links its
 * fields to the widgets by name. Start then writes the pack sizes and the balance into the labels.
 * A click on an offer reaches ButtonClickFree with the offer's number, which stores the new
 * balance before the displays are refreshed. Labels and grants both take their amounts from
 * ProductCoins, so a pack pays what it shows as long as Configure keeps its values.
 */
#include "meta/play/ui_shop_popup_play.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "engine/components.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/popup_builder.h"
#include "meta/ui/widgets.h"
#include "services/platform/platform_control.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {

// Offers are numbered from 1, unlike the coins array. Without a Configure, or for a number outside
// 1 to 5, the result is 0, so callers can add it without a check of their own.
int ProductCoins(int coinIndex) {
    const Configure* c = Configure::instance.get();
    if (!c) return 0;
    switch (coinIndex) {
        case 1: return c->product1Coin;
        case 2: return c->product2Coin;
        case 3: return c->product3Coin;
        case 4: return c->product4Coin;
        case 5: return c->product5Coin;
        default: return 0;
    }
}

// clang-format off
constexpr Widget kShopLayout[] = {
    {.kind = Kind::Image, .name = "Balance Coin", .content = "UI/Icons/coin", .at = {-70, 320}, .size = {60, 60}},
    {.kind = Kind::Label, .name = "CoinAmount", .content = "0", .at = {30, 320}, .size = {200, 70}, .fontSize = 44,
     .skin = Skin::Frame},
    {.kind = Kind::Label, .name = "FreeNote", .content = "Every pack is free: take as many as you like", .at = {0, 262},
     .size = {560, 40}, .fontSize = 26, .skin = Skin::Frame},
    {.kind = Kind::Image, .name = "Pack1", .content = "UI/Popup/panel", .at = {0, 180}, .size = {560, 104}},
    {.kind = Kind::Image, .name = "Coin1 Icon", .content = "UI/Icons/coin_pack_1", .at = {-215, 180}, .size = {96, 96}},
    {.kind = Kind::Label, .name = "Coin1", .at = {-75, 180}, .size = {170, 60}, .fontSize = 42, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer1", .content = "Get free", .at = {150, 180}, .size = {210, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Pack2", .content = "UI/Popup/panel", .at = {0, 68}, .size = {560, 104}},
    {.kind = Kind::Image, .name = "Coin2 Icon", .content = "UI/Icons/coin_pack_2", .at = {-215, 68}, .size = {96, 96}},
    {.kind = Kind::Label, .name = "Coin2", .at = {-75, 68}, .size = {170, 60}, .fontSize = 42, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer2", .content = "Get free", .at = {150, 68}, .size = {210, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Pack3", .content = "UI/Popup/panel", .at = {0, -44}, .size = {560, 104}},
    {.kind = Kind::Image, .name = "Coin3 Icon", .content = "UI/Icons/coin_pack_3", .at = {-215, -44}, .size = {96, 96}},
    {.kind = Kind::Label, .name = "Coin3", .at = {-75, -44}, .size = {170, 60}, .fontSize = 42, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer3", .content = "Get free", .at = {150, -44}, .size = {210, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Pack4", .content = "UI/Popup/panel", .at = {0, -156}, .size = {560, 104}},
    {.kind = Kind::Image, .name = "Coin4 Icon", .content = "UI/Icons/coin_pack_4", .at = {-215, -156}, .size = {96, 96}},
    {.kind = Kind::Label, .name = "Coin4", .at = {-75, -156}, .size = {170, 60}, .fontSize = 42, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer4", .content = "Get free", .at = {150, -156}, .size = {210, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Pack5", .content = "UI/Popup/panel", .at = {0, -268}, .size = {560, 104}},
    {.kind = Kind::Image, .name = "Coin5 Icon", .content = "UI/Icons/coin_pack_5", .at = {-215, -268}, .size = {96, 96}},
    {.kind = Kind::Label, .name = "Coin5", .at = {-75, -268}, .size = {170, 60}, .fontSize = 42, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer5", .content = "Get free", .at = {150, -268}, .size = {210, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "BestBadge", .content = "UI/Boosters/badge", .at = {-150, -228}, .size = {110, 44},
     .color = Color{1, 0.6f, 0.1f, 1}},
    {.kind = Kind::Label, .name = "BestText", .parent = "BestBadge", .content = "BEST", .size = {100, 40}, .fontSize = 24},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on

}  // namespace

// The array counts from 0 and the offers from 1, hence i + 1: coins[0] shows ProductCoins(1) and
// coins[4] shows ProductCoins(5). With no Configure the labels read "0".
void UIShopPopupPlay::Start() {
    UpdateCoinAmountLabel();
    for (int i = 0; i < kProducts; ++i)
        if (auto* label = coins[i].get()) label->text = std::to_string(ProductCoins(i + 1));
}

// Works out the amount once and uses it for both the balance and the toast, so the two agree. The
// data, audio and platform singletons are tested separately: when one is absent its step is
// skipped and the rest still run.
void UIShopPopupPlay::ButtonClickFree(int coinIndex) {
    const int amount = ProductCoins(coinIndex);
    // The stored value is the new total, not the difference: a balance of 120 and a pack of 50
    // save 170.
    if (auto* data = GameData::instance.get()) data->SavePlayerCoin(data->GetPlayerCoin() + amount);
    if (auto* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    if (auto* platform = pemmora::PlatformControl::Instance.get())
        platform->ShowToast("金币 + " + std::to_string(amount), false, true);
    // The refreshes come after the save because UpdateCoinAmountLabel reads the balance back from
    // GameData; called earlier, it would show the old total.
    CoinCounter::Refresh();
    UpdateCoinAmountLabel();
}

// Reads the balance afresh on each call instead of keeping a copy, and shows 0 while there is no
// GameData.
void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (auto* label = coinAmount.get()) label->text = std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0);
}

void UIShopPopupPlay::RegisterTemplate(Resources& resources) {
    // The builder captures nothing: what it needs comes from the PopupBuilder and from constants,
    // so it does not depend on locals of this method still being alive.
    RegisterPopupTemplate(resources, kShopPopup, {.title = "Coins"}, [](PopupBuilder& popup) {
        auto* shop = popup.root.AddComponent<UIShopPopupPlay>();
        // The names in kShopLayout are the keys of the lookups below. A widget renamed in the
        // table must be renamed here too.
        const Layout layout = popup.Add(kShopLayout);
        shop->coinAmount = layout.Get<Text>("CoinAmount");
        // The loop runs over offer numbers: i = 3 puts the label "Coin3" into coins[2] and makes
        // "Offer3" call ButtonClickFree(3). Raising kProducts also needs new rows in the table and
        // a new case in ProductCoins.
        for (int i = 1; i <= kProducts; ++i) {
            const std::string n = std::to_string(i);
            shop->coins[i - 1] = layout.Get<Text>("Coin" + n);
            layout.OnClick("Offer" + n, *shop, &UIShopPopupPlay::ButtonClickFree, i);
        }
    });
}

}  // namespace meta
