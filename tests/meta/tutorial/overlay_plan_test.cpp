// Where an overlay's parts go, on every phone shape from 540 × 960 to 1080 × 2340 and a
// 3:4 tablet: the mask leaves exactly what is lit uncovered, and the panel, its text and its
// buttons stay on the screen and off what is lit and pointed at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/components.h"
#include "meta/tutorial/overlay_plan.h"

namespace meta {
namespace {

using board::TutorialPointer;
using engine::RectF;
using engine::Vec2;

float Area(const RectF& r) {
    return r.w * r.h;
}

RectF Intersection(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// More than the fraction of a pixel two edges computed apart may differ by.
bool Covers(const RectF& a, const RectF& b) {
    const RectF both = Intersection(a, b);
    return both.w > 0.5f && both.h > 0.5f;
}

bool Within(const RectF& inner, const RectF& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

TEST(OverlayMask, CoversTheScreenBesideTheHolesOnceAndNothingInThem) {
    const RectF screen{0, 0, 540, 960};
    const std::vector<RectF> holes = {{100.4f, 300.2f, 60, 60},
                                      {160.4f, 300.2f, 60, 60},
                                      {160.4f, 360.2f, 60, 60},
                                      {400, 900, 200, 100}};  // the last reaches off the screen
    const std::vector<RectF> pieces = Around(screen, holes);
    float covered = 0;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        const RectF& p = pieces[a];
        EXPECT_TRUE(Within(p, screen));
        EXPECT_EQ(p.x, std::round(p.x));  // whole pixels: pieces that meet leave no seam
        EXPECT_EQ(p.y + p.h, std::round(p.y + p.h));
        for (const RectF& hole : holes)  // but for the fraction of a pixel the snap moves an edge by
            EXPECT_FALSE(Overlap(p, {hole.x + 0.5f, hole.y + 0.5f, hole.w - 1, hole.h - 1}));
        for (std::size_t b = a + 1; b < pieces.size(); ++b) EXPECT_FALSE(Overlap(p, pieces[b]));
        covered += Area(p);
    }
    float holesOnScreen = 0;
    for (const RectF& hole : holes) holesOnScreen += Area(Intersection(hole, screen));
    EXPECT_NEAR(covered + holesOnScreen, Area(screen), 400);  // the holes' edges move to whole pixels
    EXPECT_LE(pieces.size(), 9u);                             // bands that line up are joined
}

struct Shape {
    const char* name;
    Vec2 screen;
};

struct Scene {
    const char* what;
    // What is lit and pointed at, in fractions of the screen.
    std::vector<RectF> lit;
    TutorialPointer pointer;
    std::vector<RectF> targets;
    const char *next, *skip;
};

class OverlayOnEveryScreen : public ::testing::TestWithParam<Shape> {};

TEST_P(OverlayOnEveryScreen, ThePanelKeepsOnTheScreenAndOffWhatIsLit) {
    const Vec2 screen = GetParam().screen;
    const float cell = std::min(screen.x / 9.6f, screen.y / 17.2f);  // a 9-column board's cells
    const auto cells = [&](float column, float row, float across, float down) {
        return RectF{screen.x / 2 + (column - 4.5f) * cell, screen.y * 0.42f + (row - 4) * cell,
                     across * cell, down * cell};
    };
    const float unit = engine::Canvas::ScaleFactor(screen.x, screen.y);
    const RectF button{screen.x * 0.08f, screen.y - 90 * unit, 104 * unit, 104 * unit};
    const RectF popupButton{screen.x * 0.2f, screen.y * 0.58f, 104 * unit, 104 * unit};
    const Scene scenes[] = {
        {"a row of cells, an arrow above",
         {cells(3, 1, 3, 1), cells(4, 0, 1, 1)},
         TutorialPointer::ARROW,
         {cells(4, 0, 1, 1)},
         "",
         ""},
        {"a column of five, a hand below",
         {cells(1, 2, 1, 5), cells(0, 4, 1, 1)},
         TutorialPointer::HAND,
         {cells(0, 4, 1, 1), cells(1, 4, 1, 1)},
         "",
         ""},
        {"the top rows, to read", {cells(0, 0, 9, 2)}, TutorialPointer::NONE, {}, "", "Got it!"},
        {"the bottom rows, to read", {cells(0, 7, 9, 2)}, TutorialPointer::NONE, {}, "Next", ""},
        {"a booster button at the bottom", {button}, TutorialPointer::ARROW, {button}, "", ""},
        {"a button in a popup, an arrow below",
         {popupButton},
         TutorialPointer::ARROW_UP,
         {popupButton},
         "",
         ""},
        {"the whole board, two arrows",
         {cells(0, 0, 9, 9)},
         TutorialPointer::TWO_ARROWS,
         {cells(4, 4, 1, 1), cells(6, 5, 1, 1)},
         "",
         "Got it!"},
        {"nothing lit", {}, TutorialPointer::NONE, {}, "Next", ""},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        OverlayInput input{
            .screen = screen,
            .unit = unit,
            .worldUnit = cell / 0.96f,
            .lit = scene.lit,
            .pointer = scene.pointer,
            .targets = scene.targets,
            .text = "Line up four cookies in a row to make a striped cookie that clears a line!",
            .next = scene.next,
            .skip = scene.skip};
        const OverlayPlan plan = PlanOverlay(input);
        ASSERT_TRUE(plan.panel);
        const RectF screenRect{0, 0, screen.x, screen.y};
        EXPECT_TRUE(Within(*plan.panel, screenRect));
        for (const RectF& lit : scene.lit) {
            EXPECT_FALSE(Covers(*plan.panel, lit)) << "the panel covers what is lit";
            for (const RectF& strip : plan.frame) EXPECT_FALSE(Covers(strip, lit)) << "the frame covers it";
        }
        // The rounded corners reach into what is lit only at its corners: each lies in a lit
        // rectangle grown by the frame, over one of its corners; one lit rectangle has four.
        const float frame = 4 * unit + 1;
        for (const OverlayPlan::Corner& corner : plan.corners) {
            EXPECT_FALSE(Covers(*plan.panel, corner.at));
            EXPECT_TRUE(std::any_of(scene.lit.begin(), scene.lit.end(), [&](const RectF& lit) {
                const RectF grown{lit.x - frame, lit.y - frame, lit.w + 2 * frame, lit.h + 2 * frame};
                const bool atLeft = corner.at.x <= lit.x, atTop = corner.at.y <= lit.y;
                const bool atRight = corner.at.x + corner.at.w >= lit.x + lit.w,
                           atBottom = corner.at.y + corner.at.h >= lit.y + lit.h;
                return Within(corner.at, grown) && (atLeft || atRight) && (atTop || atBottom);
            })) << "a corner off the corners of what is lit";
        }
        if (scene.lit.size() == 1) EXPECT_EQ(plan.corners.size(), 4u);
        for (std::size_t k = 0; k < plan.arrows.size(); ++k) {
            const RectF& arrow = plan.arrows[k];
            EXPECT_TRUE(Within(arrow, screenRect));
            // Its point in what it points at, from above or, turned over, from below.
            const RectF& target = scene.targets.at(k);
            if (plan.arrowsUp)
                EXPECT_GT(arrow.y + arrow.h, target.y + target.h) << "the arrow up is not below";
            else
                EXPECT_LT(arrow.y, target.y) << "the arrow is not above";
            EXPECT_FALSE(Covers(*plan.panel, arrow));
            EXPECT_FALSE(Covers(*plan.panel, {arrow.x, arrow.y + plan.bob, arrow.w, arrow.h}))
                << "at the bob's end";
        }
        EXPECT_EQ(plan.arrowsUp, scene.pointer == TutorialPointer::ARROW_UP);
        EXPECT_EQ(plan.arrows.size(),
                  scene.pointer == TutorialPointer::ARROW || scene.pointer == TutorialPointer::ARROW_UP ? 1u
                  : scene.pointer == TutorialPointer::TWO_ARROWS                                        ? 2u
                                                                                                        : 0u);
        if (plan.hand) {
            EXPECT_FALSE(Covers(*plan.panel, *plan.hand));
        }
        for (const RectF& part : {plan.guide, plan.textBox}) EXPECT_TRUE(Within(part, *plan.panel));
        EXPECT_EQ(plan.next.has_value(), *scene.next != '\0');
        EXPECT_EQ(plan.skip.has_value(), *scene.skip != '\0');
        for (const auto& buttonRect : {plan.next, plan.skip}) {
            if (!buttonRect) continue;
            EXPECT_TRUE(Within(*buttonRect, *plan.panel));
            EXPECT_FALSE(Covers(*buttonRect, plan.textBox));
        }
        // The text fits its box: as many lines as the box holds at the font's line height.
        const auto lines = static_cast<float>(std::count(plan.text.begin(), plan.text.end(), '\n') + 1);
        EXPECT_LE(lines * plan.fontSize * 1.28f * unit, plan.textBox.h + 1);
    }
}

// The lines of a panel's text come out even: none holds a word alone while another has room
// to give it company (the shipped texts that once left "it." alone on the last line).
TEST_P(OverlayOnEveryScreen, TheTextBreaksIntoEvenLines) {
    const Vec2 screen = GetParam().screen;
    const float unit = engine::Canvas::ScaleFactor(screen.x, screen.y);
    for (const char* text :
         {"Now tap any cookie to smash it.", "A new booster: the oven swaps any two cookies. Tap it!",
          "An X cookie clears both of its diagonals when you match it."}) {
        SCOPED_TRACE(text);
        const OverlayPlan plan = PlanOverlay(
            {.screen = screen, .unit = unit, .worldUnit = 50 * unit, .text = text, .skip = "Got it!"});
        std::vector<std::string> lines{""};
        for (const char c : plan.text)
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(c);
        if (lines.size() < 2) continue;
        for (const std::string& line : lines)
            EXPECT_NE(line.find(' '), std::string::npos) << "\"" << line << "\" alone";
    }
}

// "540_960": test names take no "x".
std::string NameOf(const ::testing::TestParamInfo<Shape>& shown) {
    std::string name = shown.param.name;
    std::replace(name.begin(), name.end(), 'x', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayOnEveryScreen,
                         ::testing::Values(Shape{"540x960", {540, 960}}, Shape{"720x1280", {720, 1280}},
                                           Shape{"1080x1920", {1080, 1920}}, Shape{"1080x2340", {1080, 2340}},
                                           Shape{"768x1024", {768, 1024}}),
                         NameOf);

}  // namespace
}  // namespace meta
