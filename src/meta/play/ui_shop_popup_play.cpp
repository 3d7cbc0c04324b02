#include "meta/play/ui_shop_popup_play.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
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
    {.kind = Kind::Image, .name = "Balance Coin", .content = "UI/Icons/coin", .at = {-70, 260}, .size = {60, 60}},
    {.kind = Kind::Label, .name = "CoinAmount", .content = "0", .at = {30, 260}, .size = {200, 70}, .fontSize = 44,
     .skin = Skin::Frame},
    {.kind = Kind::Image, .name = "Coin1 Icon", .content = "UI/Icons/coin", .at = {-200, 150}, .size = {56, 56}},
    {.kind = Kind::Label, .name = "Coin1", .at = {-90, 150}, .size = {160, 60}, .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer1", .content = "Free", .at = {140, 150}, .size = {220, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Coin2 Icon", .content = "UI/Icons/coin", .at = {-200, 45}, .size = {56, 56}},
    {.kind = Kind::Label, .name = "Coin2", .at = {-90, 45}, .size = {160, 60}, .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer2", .content = "Free", .at = {140, 45}, .size = {220, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Coin3 Icon", .content = "UI/Icons/coin", .at = {-200, -60}, .size = {56, 56}},
    {.kind = Kind::Label, .name = "Coin3", .at = {-90, -60}, .size = {160, 60}, .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer3", .content = "Free", .at = {140, -60}, .size = {220, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Coin4 Icon", .content = "UI/Icons/coin", .at = {-200, -165}, .size = {56, 56}},
    {.kind = Kind::Label, .name = "Coin4", .at = {-90, -165}, .size = {160, 60}, .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer4", .content = "Free", .at = {140, -165}, .size = {220, 84}, .skin = "green"},
    {.kind = Kind::Image, .name = "Coin5 Icon", .content = "UI/Icons/coin", .at = {-200, -270}, .size = {56, 56}},
    {.kind = Kind::Label, .name = "Coin5", .at = {-90, -270}, .size = {160, 60}, .fontSize = 40, .skin = Skin::Frame},
    {.kind = Kind::Button, .name = "Offer5", .content = "Free", .at = {140, -270}, .size = {220, 84}, .skin = "green"},
    {.kind = Kind::CloseButton, .name = "CloseButton", .anchor = Anchor::TopRight, .margin = 6},
};
// clang-format on

}  // namespace

void UIShopPopupPlay::Start() {
    UpdateCoinAmountLabel();
    for (int i = 0; i < kProducts; ++i)
        if (auto* label = coins[i].get()) label->text = std::to_string(ProductCoins(i + 1));
}

void UIShopPopupPlay::ButtonClickFree(int coinIndex) {
    const int amount = ProductCoins(coinIndex);
    if (auto* data = GameData::instance.get()) data->SavePlayerCoin(data->GetPlayerCoin() + amount);
    if (auto* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    if (auto* platform = pemmora::PlatformControl::Instance.get())
        platform->ShowToast("金币 + " + std::to_string(amount), false, true);
    CoinCounter::Refresh();
    UpdateCoinAmountLabel();
}

void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (auto* label = coinAmount.get()) label->text = std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0);
}

void UIShopPopupPlay::RegisterTemplate(Resources& resources) {
    RegisterPopupTemplate(resources, kShopPopup, {.title = "Coins"}, [](PopupBuilder& popup) {
        auto* shop = popup.root.AddComponent<UIShopPopupPlay>();
        const Layout layout = popup.Add(kShopLayout);
        shop->coinAmount = layout.Get<Text>("CoinAmount");
        for (int i = 1; i <= kProducts; ++i) {
            const std::string n = std::to_string(i);
            shop->coins[i - 1] = layout.Get<Text>("Coin" + n);
            layout.OnClick("Offer" + n, *shop, &UIShopPopupPlay::ButtonClickFree, i);
        }
    });
}

}  // namespace meta
