#pragma once
// The package popup ("PackagePopup"): how many of each booster the player owns, "x3".
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class Package : public engine::Component {
  public:
    engine::Ref<engine::Text> singleBreaker, rowBreaker, colBreaker, rainbowBreaker, ovenBreaker,
        beginFiveMoves, beginRainbow, beginBombBreaker;

    Package() { wantsUpdate = false; }
    void Start() override;
    void ButtonClickAudio();

    static void RegisterTemplate(engine::Resources& resources);
};

}  // namespace meta
