#include "meta/play/ui_shop_popup_play.h"

#include <string>

#include "board/configure.h"
#include "board/game_data.h"
#include "meta/audio/audio_manager.h"
#include "meta/play/play_popups.h"
#include "meta/ui/hud_widgets.h"
#include "meta/ui/popup_builder.h"
#include "services/platform/platform_control.h"

namespace meta {

using namespace engine;
using board::Configure;
using board::GameData;

namespace {

int ProductCoins(int coinIndex) {
    const Configure* c = Configure::instance;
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

}  // namespace

void UIShopPopupPlay::Start() {
    UpdateCoinAmountLabel();
    for (int i = 0; i < kProducts; ++i)
        if (auto* label = coins[i].get()) label->text = std::to_string(ProductCoins(i + 1));
}

void UIShopPopupPlay::ButtonClickFree(int coinIndex) {
    const int amount = ProductCoins(coinIndex);
    if (auto* data = GameData::instance) data->SavePlayerCoin(data->GetPlayerCoin() + amount);
    if (auto* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    if (auto* platform = pemmora::PlatformControl::Instance.get())
        platform->ShowToast("金币 + " + std::to_string(amount), false, true);
    UpdateCoinAmountLabel();
}

void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (auto* label = coinAmount.get()) label->text = std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0);
}

void UIShopPopupPlay::RegisterTemplate(Resources& resources) {
    PopupStyle style{.title = "Coins"};
    RegisterPopupTemplate(resources, kShopPopup, style, [](PopupBuilder& popup) {
        auto* shop = popup.root.AddComponent<UIShopPopupPlay>();
        Ref<UIShopPopupPlay> self = shop;
        popup.AddImage("Balance Coin", "UI/Icons/coin", {-70, 260}, {60, 60});
        shop->coinAmount = OnFrame(popup.AddText("CoinAmount", "0", {30, 260}, 44, {200, 70}));
        for (int i = 1; i <= kProducts; ++i) {
            const float y = 150.f - (i - 1) * 105.f;
            const std::string n = std::to_string(i);
            popup.AddImage("Coin" + n + " Icon", "UI/Icons/coin", {-200, y}, {56, 56});
            shop->coins[i - 1] = OnFrame(popup.AddText("Coin" + n, "", {-90, y}, 40, {160, 60}));
            popup.AddButton("Offer" + n, "Free", "green", {140, y},
                            [self, i] {
                                if (auto* s = self.get()) s->ButtonClickFree(i);
                            },
                            {220, 84});
        }
        popup.AddCloseButton();
    });
}

}  // namespace meta
