#pragma once
// The play scene's settings button: opens the settings popup while the board waits for a
// swap, and holds the board until the popup closes.
#include "board/board.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/popup_opener.h"

namespace meta {

class UISettings : public engine::Component {
  public:
    engine::Ref<board::Board> board;
    engine::Ref<PopupOpener> settingsPopup;

    UISettings() { wantsUpdate = false; }
    void Start() override;
    void SettingsClick();

    // The round button at the bottom-right corner of `canvas`.
    static UISettings* Create(engine::GameObject& canvas);
};

}  // namespace meta
