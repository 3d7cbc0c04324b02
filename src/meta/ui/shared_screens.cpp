/*
 * Looks up the map's coin counter or the open level popup's booster choice afresh on each call,
 * and copes with either being absent.
 */
#include "meta/ui/shared_screens.h"

#include "engine/engine.h"
#include "meta/ui/popup_opener.h"

namespace meta {

void CoinCounter::Refresh() {
    if (engine::GameObject* map = engine::Find(kMapController))
        if (auto* counter = map->GetComponent<CoinCounter>()) counter->UpdateCoinAmountLabel();
}

BeginBoosterChoice* BeginBoosterChoice::Open() {
    engine::GameObject* popup = FindOpenPopup(kLevelPopup);
    return popup ? popup->GetComponent<BeginBoosterChoice>() : nullptr;
}

}  // namespace meta
