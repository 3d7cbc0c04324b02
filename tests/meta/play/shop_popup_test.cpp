/*
 * Plays the in-game shop popup on a board scene. The fixture opens a level, hangs a popup opener
 * on the board's object and finds the resulting clone by name. One test presses the offers and
 * compares the saved coins with the popup's own label; the other asks the opener for a second
 * popup.
 */
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "meta/play/play_popups.h"
#include "meta/play/ui_shop_popup_play.h"
#include "meta/ui/popup_opener.h"

namespace meta {
namespace {

using testing::HudFixture;

class ShopPopupTest : public HudFixture {
protected:
    UIShopPopupPlay* OpenShop() {
        AnyLevel();
        OpenAndWait();
        board->gameObject->AddComponent<PopupOpener>(kShopPopup)->OpenPopupIfClosed();
        Frame();
        return Get<UIShopPopupPlay>("ShopPopupPlay(Clone)");
    }
};

TEST_F(ShopPopupTest, EachOfferGrantsItsCoinsAndSavesThem) {
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const int offers[] = {settings.product1Coin, settings.product2Coin, settings.product3Coin, settings.product4Coin,
                          settings.product5Coin};
    for (int i = 0; i < UIShopPopupPlay::kProducts; ++i) EXPECT_EQ(shop->coins[i]->text, std::to_string(offers[i]));
    int expected = progress.GetPlayerCoin();
    const int soundsBefore = CountEffects("Sounds/coinAdd");
    // Offers count from 1, so button 3 pays offers[2]. Buttons 0 and 6 lie just outside the range
    // and must leave the total alone.
    for (int index : {1, 2, 3, 4, 5, 0, 6}) {
        const int gain = index >= 1 && index <= 5 ? offers[index - 1] : 0;
        shop->ButtonClickFree(index);
        expected += gain;
        EXPECT_EQ(progress.GetPlayerCoin(), expected) << "offer " << index;
        EXPECT_EQ(shop->coinAmount->text, std::to_string(expected));
    }
    EXPECT_GT(CountEffects("Sounds/coinAdd"), soundsBefore);
}

TEST_F(ShopPopupTest, OpensOnceAtATime) {
    ASSERT_NE(OpenShop(), nullptr);
    board->gameObject->GetComponent<PopupOpener>()->OpenPopupIfClosed();
    Frame();
    int open = 0;
    // The walk adds one for each object with the clone's name, under every root.
    for (auto& root : engine.Roots())
        root->Walk([&](engine::GameObject& o) { open += o.name == "ShopPopupPlay(Clone)"; });
    EXPECT_EQ(open, 1);
}

}  // namespace
}  // namespace meta
