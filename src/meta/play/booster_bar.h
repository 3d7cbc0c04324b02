#pragma once
// The booster bar at the bottom of the play scene: a button per in-game booster with its
// icon, owned count and armed marker, wired into the booster controller. The controller
// decides which buttons show and which react; the bar greys out those that do not.
#include <array>

#include "board/booster.h"
#include "engine/fwd.h"
#include "engine/object.h"
#include "meta/ui/animated_button.h"

namespace meta {

class BoosterBar : public engine::Component {
  public:
    static constexpr engine::Color kGreyedOut{0.4f, 0.4f, 0.4f, 0.85f};

    static constexpr float kSideMargin = 16;  // reference units from the screen's left edge
    static constexpr float kGap = 12;         // and from the button beside it

    engine::Ref<board::Booster> booster;
    // The button to the bar's right (settings): the bar shrinks to fit beside it on narrow
    // screens and sits in the middle of the room it has.
    engine::Ref<engine::GameObject> beside;

    // The bar under `canvas`, wired into the scene's booster controller.
    static BoosterBar* Create(engine::GameObject& canvas, board::Booster& controller);

    // The button of an in-game booster (single, row, column, rainbow, oven), or null.
    AnimatedButton* ButtonOf(board::BOOSTER_TYPE type) const;

    void LateUpdate() override;

  private:
    void FitBeside();
    std::array<engine::Ref<AnimatedButton>, board::Booster::kInGameBoosters> buttons;  // by BOOSTER_TYPE − 1
    std::array<engine::Ref<engine::GameObject>, board::Booster::kInGameBoosters> locks;
    engine::Ref<engine::GameObject> prompt;
};

}  // namespace meta
