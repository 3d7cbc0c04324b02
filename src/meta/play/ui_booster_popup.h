#pragma once
// A booster's buy popup: two packages for coins. A purchase sets the owned count, and an
// in-game booster is armed at once; a press within a second of the last one is ignored.
#include "board/piece_types.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/popup_opener.h"

namespace meta {

class UIBoosterPopup : public engine::Component {
  public:
    static constexpr double kClickGuard = 1.0;  // seconds

    board::BOOSTER_TYPE booster = board::BOOSTER_TYPE::NONE;
    engine::Ref<engine::Text> cost1, cost2;
    engine::Ref<engine::Text> balance;  // the player's coins
    bool clicking = false;
    engine::Ref<PopupOpener> shopPopup;

    void Start() override;
    // The balance follows coins taken in the shop opened over this popup.
    void LateUpdate() override;
    void BuyButtonClick(int package);
    void CloseButtonClick();
    engine::Routine ResetButtonClick();

    // The template path of a booster's popup ("Prefabs/PlayScene/SingleBoosterPopup" …);
    // empty for NONE.
    static std::string TemplateOf(board::BOOSTER_TYPE type);
    // The eight buy popups, one per booster kind.
    static void RegisterTemplates(engine::Resources& resources);

  private:
    int Price(int package) const;
};

}  // namespace meta
