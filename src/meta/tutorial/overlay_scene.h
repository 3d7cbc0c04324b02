#pragma once
// What a tutorial step lights and points at in the scene as it is now, in screen pixels, for
// the overlay planner: the cells the step names (from the same steps file the board takes its
// swaps from), the pieces of a kind wherever they are, the whole board, or an interface
// element found by its name; and the cells or element its arrows or hand point at.
#include "board/tutorial_steps.h"
#include "engine/fwd.h"
#include "meta/tutorial/overlay_plan.h"

namespace meta {

OverlayInput ReadOverlayScene(engine::Engine& engine, const board::TutorialStep& step);

}  // namespace meta
