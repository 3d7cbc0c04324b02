#pragma once
// Fits the board into the free band of the play screen on any screen shape: between the top
// strips and the booster bar, a safe margin from the sides. The camera zooms out (never in
// past the designed size) until the board and the plate framing it fit, and moves so the
// board sits in the band's middle; the scene's illustrated background is kept covering the
// whole view.
#include "engine/fwd.h"
#include "engine/object.h"

namespace meta {

class BoardView : public engine::Component {
  public:
    static constexpr float kSideMargin = 16;  // reference units kept free at each side
    static constexpr float kBandMargin = 12;  // and above and below the board's frame
    static constexpr float kFrame = 0.3f;     // world units of border around the cells

    engine::Ref<engine::GameObject> top;     // the lowest strip above the board
    engine::Ref<engine::GameObject> bottom;  // the bar below it
    engine::Ref<engine::SpriteRenderer> background;
    engine::Ref<engine::SpriteRenderer> plate;    // frames the board's area, whatever its size
    static constexpr float kPlateMargin = 0.35f;  // world units around the board's frame
    engine::Vec2 pictureSize{720, 1280};  // the background's, for its aspect

    // The view, with the background of the level's block of levels.
    static BoardView* Create(engine::Engine& engine, int level);
    // "Backgrounds/play_<n>": one picture a block of 20 levels, the last going on.
    static std::string BackgroundOf(int level);

    void LateUpdate() override;
};

}  // namespace meta
