#pragma once
// The coin shop ("ShopPopupPlay"): five offers that grant coins at once. No payment of any
// kind takes place; the popup opens from the lose and booster popups when coins run short.
#include "engine/fwd.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace meta {

class UIShopPopupPlay : public engine::Component {
  public:
    static constexpr int kProducts = 5;

    engine::Ref<engine::Text> coinAmount;
    engine::Ref<engine::Text> coins[kProducts];  // coin1 … coin5: what each offer grants

    UIShopPopupPlay() { wantsUpdate = false; }
    void Start() override;
    // Grants the coins of offer 1 … 5 (nothing for any other number).
    void ButtonClickFree(int coinIndex);
    void UpdateCoinAmountLabel();

    static void RegisterTemplate(engine::Resources& resources);
};

}  // namespace meta
