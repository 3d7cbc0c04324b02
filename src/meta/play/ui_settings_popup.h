#pragma once
// The settings popup of the play scene: music and sound switches, back to the level list,
// or the same level again.
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/scene_transition.h"

namespace meta {

class UISettingsPopup : public engine::Component {
  public:
    engine::Ref<SceneTransition> toMap;

    UISettingsPopup() { wantsUpdate = false; }
    // The click sound is bound on each button before these.
    void GoToMap();
    void Replay();
    void CloseButtonClick();

    static void RegisterTemplate(engine::Resources& resources);
};

}  // namespace meta
