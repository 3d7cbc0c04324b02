#pragma once
// Where the parts of a tutorial step's overlay go on the screen, from what the step lights
// and points at: the dark mask around the lit parts (nothing over them, so a finger there
// reaches the board or the button), a frame along their edges, the speech panel with Pip, the
// text and the buttons, clear of everything lit and pointed at, and the arrows or the hand.
// Everything is in screen pixels (origin top-left, y down); sizes are worked out in canvas
// reference units, so the overlay looks the same on every screen.
#include <optional>
#include <string>
#include <vector>

#include "board/tutorial_steps.h"
#include "engine/math.h"

namespace meta {

struct OverlayInput {
    engine::Vec2 screen;  // pixels
    float unit = 1;       // pixels a canvas reference unit
    float worldUnit = 1;  // pixels a world unit: how far an arrow bobs
    std::vector<engine::RectF> lit;
    board::TutorialPointer pointer = board::TutorialPointer::NONE;
    // What the arrows point at, one each; for the hand, where its drag starts and ends.
    std::vector<engine::RectF> targets;
    std::string text, next, skip;
    bool operator==(const OverlayInput&) const = default;
};

struct OverlayPlan {
    std::vector<engine::RectF> mask;   // the dark pieces
    std::vector<engine::RectF> frame;  // strips along the outer edges of what is lit
    // Its rounded outer corners: each reaches from the frame into the lit rectangle, turned
    // (degrees, counter-clockwise) from the top-left one the picture shows.
    struct Corner {
        engine::RectF at;
        float rotation = 0;
        bool operator==(const Corner&) const = default;
    };
    std::vector<Corner> corners;
    std::optional<engine::RectF> panel;
    engine::RectF guide, textBox;
    std::string text;    // broken into lines
    float fontSize = 0;  // reference units
    std::optional<engine::RectF> next, skip;
    std::vector<engine::RectF> arrows;  // each where its bob starts
    bool arrowsUp = false;              // turned over, below what they point at
    float bob = 0;                      // pixels an arrow moves down in one bob
    std::optional<engine::RectF> hand;  // where the drag starts
    engine::Vec2 handTravel;            // pixels from there to its end
};

OverlayPlan PlanOverlay(const OverlayInput& input);

// The rectangle `area` less the holes, as rectangles: one band for each run of rows the
// holes cut alike, joined down the screen where they line up.
std::vector<engine::RectF> Around(engine::RectF area, const std::vector<engine::RectF>& holes);

// The smallest rectangle holding both; an empty one holds nothing.
engine::RectF Union(const engine::RectF& a, const engine::RectF& b);
// Whether two rectangles share more than an edge.
bool Overlap(const engine::RectF& a, const engine::RectF& b);

}  // namespace meta
