#pragma once
// The lose popup: five more moves or skipping the level, each for coins (the coin shop
// opens instead when they are short), or back to the level list to replay or leave.
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/popup_opener.h"
#include "meta/ui/scene_transition.h"

namespace meta {

class UILosePopup : public engine::Component {
  public:
    engine::Ref<SceneTransition> toMap;
    engine::Ref<engine::Text> keepCost, coinText, skipCost;
    engine::Ref<engine::Text> title;  // the ribbon's text
    engine::Ref<PopupOpener> shopPopup;

    void Start() override;
    // The balance follows coins taken in the shop opened over this popup.
    void LateUpdate() override;

    // The click sound is bound on each button before these.
    void ExitButtonClick();
    void ReplayButtonClick();
    void KeepButtonClick();
    void SkipButtonClick();

    static void RegisterTemplate(engine::Resources& resources);

  private:
    // Charges `cost` coins; false, with the coin shop opened, when they are short.
    bool Pay(int cost);
    // Set once five more moves or a skip was paid for: a second press charges nothing.
    bool settled = false;
};

}  // namespace meta
