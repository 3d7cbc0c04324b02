#include "meta/tutorial/overlay_plan.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "meta/ui/hud_widgets.h"

namespace meta {

using engine::RectF;
using engine::Vec2;

namespace {

// Reference units.
constexpr float kPanelWidth = 600, kSideMargin = 14, kGap = 14;
constexpr float kGuideWidth = 112, kGuideHeight = 121, kGuideInset = 14;
constexpr float kTextLeft = kGuideInset + kGuideWidth + 8, kTextRight = 26, kPadding = 24;
constexpr float kButtonWidth = 240, kButtonHeight = 76, kButtonGap = 20;
constexpr float kFontSizes[] = {31, 27};  // the smaller when the larger leaves no room
constexpr float kLineHeight = 1.28f;      // of the font size
constexpr float kGlyphWidth = 0.5f;       // of the font size: a wide estimate, so lines never overflow
constexpr float kFrameWidth = 4, kCornerRadius = 18;  // the corner pictures are drawn 4 : 18
constexpr float kArrowSize = 84;
constexpr float kArrowTip = 0.97f;                      // of the arrow's height: where its point is
constexpr Vec2 kHandSize{90, 100}, kHandTip{33.5f, 8};  // the picture's finger tip
constexpr float kArrowInto = 0.15f;                     // of the target's height, the point reaches into it

Vec2 Centre(const RectF& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// The frame around the lit rectangles: strips just outside every edge, along the parts of it
// that no other lit rectangle continues, and at each outer corner a rounded piece (its ring
// and the shade beyond it, which reaches `radius` into the rectangle) or, where the rectangle
// is too small to round, a square.
void AddFrame(const std::vector<RectF>& lit, float t, float radius, OverlayPlan& plan) {
    constexpr float kTouch = 1.5f;  // pixels apart still touch
    // The stretch [from, to) of an edge, less what the rectangles beside it cover.
    const auto uncovered = [](float from, float to, std::vector<std::pair<float, float>> covers) {
        std::sort(covers.begin(), covers.end());
        std::vector<std::pair<float, float>> left;
        for (const auto& [x0, x1] : covers) {
            if (x0 > from) left.emplace_back(from, std::min(x0, to));
            from = std::max(from, x1);
        }
        if (from < to) left.emplace_back(from, to);
        return left;
    };
    const auto litAt = [&](Vec2 p) {
        return std::any_of(lit.begin(), lit.end(), [&](const RectF& q) {
            return p.x >= q.x && p.x < q.x + q.w && p.y >= q.y && p.y < q.y + q.h;
        });
    };
    for (const RectF& r : lit) {
        std::vector<std::pair<float, float>> above, below, leftSide, rightSide;
        for (const RectF& q : lit) {
            if (&q == &r) continue;
            const bool acrossX = q.x < r.x + r.w && r.x < q.x + q.w,
                       acrossY = q.y < r.y + r.h && r.y < q.y + q.h;
            if (acrossX && std::abs(q.y + q.h - r.y) < kTouch) above.emplace_back(q.x, q.x + q.w);
            if (acrossX && std::abs(r.y + r.h - q.y) < kTouch) below.emplace_back(q.x, q.x + q.w);
            if (acrossY && std::abs(q.x + q.w - r.x) < kTouch) leftSide.emplace_back(q.y, q.y + q.h);
            if (acrossY && std::abs(r.x + r.w - q.x) < kTouch) rightSide.emplace_back(q.y, q.y + q.h);
        }
        // The outer corners, top-left, top-right, bottom-right, bottom-left: nothing lit
        // beside them, above or below them, or across them.
        const float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
        const Vec2 corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vec2 outward[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const bool roundable = r.w >= 2 * radius && r.h >= 2 * radius;
        bool rounded[4] = {};
        for (int k = 0; k < 4; ++k) {
            const Vec2 c = corners[k], o = outward[k] * kTouch;
            const bool outer = !litAt({c.x + o.x, c.y - o.y}) && !litAt({c.x - o.x, c.y + o.y}) &&
                               !litAt({c.x + o.x, c.y + o.y});
            if (!outer) continue;
            rounded[k] = roundable;
            const float size = roundable ? t + radius : t;
            // On whole pixels, as the strips and the mask are drawn, so their edges meet.
            const float px = std::round(o.x < 0 ? x0 - t : x1 + t - size);
            const float py = std::round(o.y < 0 ? y0 - t : y1 + t - size);
            const RectF piece{px, py, std::round(px + size) - px, std::round(py + size) - py};
            if (roundable)
                plan.corners.push_back({piece, k == 0 ? 0.f : k == 1 ? -90.f : k == 2 ? 180.f : 90.f});
            else
                plan.frame.push_back(piece);
        }
        // The strips, each end that meets a rounded corner left to it but a pixel, which the
        // corner, drawn over it, hides: no gap between them.
        const auto strips = [&](float from, float to, const std::vector<std::pair<float, float>>& covers,
                                bool roundFrom, bool roundTo, auto make) {
            for (auto [a, b] : uncovered(from, to, covers)) {
                if (roundFrom && a == from) a += radius - 1;
                if (roundTo && b == to) b -= radius - 1;
                if (b > a) plan.frame.push_back(make(a, b));
            }
        };
        strips(x0, x1, above, rounded[0], rounded[1], [&](float a, float b) {
            return RectF{a, y0 - t, b - a, t};
        });
        strips(x0, x1, below, rounded[3], rounded[2], [&](float a, float b) {
            return RectF{a, y1, b - a, t};
        });
        strips(y0, y1, leftSide, rounded[0], rounded[3], [&](float a, float b) {
            return RectF{x0 - t, a, t, b - a};
        });
        strips(y0, y1, rightSide, rounded[1], rounded[2], [&](float a, float b) {
            return RectF{x1, a, t, b - a};
        });
    }
}

struct PanelLayout {
    float width, height, fontSize;
    std::string text;
    int buttons;
};

PanelLayout Measure(const OverlayInput& in, float fontSize, float width) {
    const float textWidth = width - kTextLeft - kTextRight;
    const auto lineCount = [](const std::string& wrapped) {
        return std::count(wrapped.begin(), wrapped.end(), '\n') + 1;
    };
    auto characters = static_cast<std::size_t>(std::max(8.f, textWidth / (fontSize * kGlyphWidth)));
    std::string text = WrapWords(in.text, characters);
    // As narrow as the same number of lines allows, so they come out even and no word is
    // left alone on the last.
    while (characters > 8) {
        std::string narrower = WrapWords(in.text, characters - 1);
        if (lineCount(narrower) != lineCount(text)) break;
        text = std::move(narrower);
        --characters;
    }
    const auto lines = static_cast<float>(lineCount(text));
    const int buttons = (in.next.empty() ? 0 : 1) + (in.skip.empty() ? 0 : 1);
    // Tall enough for Pip, or for the lines.
    const float body =
        std::max(kGuideHeight + 2 * kGuideInset - 2 * kPadding, lines * fontSize * kLineHeight);
    const float height = body + 2 * kPadding + (buttons > 0 ? kButtonHeight + kGap : 0);
    return {width, height, fontSize, std::move(text), buttons};
}

}  // namespace

RectF Union(const RectF& a, const RectF& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const RectF& a, const RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<RectF> Around(RectF area, const std::vector<RectF>& holesAnywhere) {
    // On whole pixels, edge by edge, so pieces that meet leave no seam between them.
    const auto snap = [](RectF r) {
        const float x0 = std::round(r.x), y0 = std::round(r.y);
        return RectF{x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
    };
    area = snap(area);
    std::vector<RectF> holes;
    for (const RectF& h : holesAnywhere) holes.push_back(snap(h));
    std::vector<float> cuts{area.y, area.y + area.h};
    for (const RectF& h : holes)
        for (const float y : {h.y, h.y + h.h}) cuts.push_back(std::clamp(y, area.y, area.y + area.h));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<RectF> pieces;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const float y0 = cuts[k], y1 = cuts[k + 1];
        std::vector<std::pair<float, float>> spans;  // of the holes across this band
        for (const RectF& h : holes)
            if (h.y < y1 && h.y + h.h > y0 && h.w > 0) spans.emplace_back(h.x, h.x + h.w);
        std::sort(spans.begin(), spans.end());
        float x = area.x;
        for (const auto& [from, to] : spans) {
            if (from > x) pieces.push_back({x, y0, std::min(from, area.x + area.w) - x, y1 - y0});
            x = std::max(x, to);
        }
        if (x < area.x + area.w) pieces.push_back({x, y0, area.x + area.w - x, y1 - y0});
    }
    // Pieces of consecutive bands that line up become one.
    std::sort(pieces.begin(), pieces.end(), [](const RectF& a, const RectF& b) {
        return std::tie(a.x, a.w, a.y) < std::tie(b.x, b.w, b.y);
    });
    std::vector<RectF> joined;
    for (const RectF& p : pieces) {
        if (p.w <= 0 || p.h <= 0) continue;
        RectF* last = joined.empty() ? nullptr : &joined.back();
        if (last && last->x == p.x && last->w == p.w && std::abs(last->y + last->h - p.y) < 0.01f)
            last->h = p.y + p.h - last->y;
        else
            joined.push_back(p);
    }
    return joined;
}

OverlayPlan PlanOverlay(const OverlayInput& in) {
    OverlayPlan plan;
    const float u = in.unit;
    const RectF screen{0, 0, in.screen.x, in.screen.y};
    plan.mask = Around(screen, in.lit);
    AddFrame(in.lit, kFrameWidth * u, kCornerRadius * u, plan);

    // What the panel keeps clear of: the lit parts, and the pointers over their whole way.
    RectF clear{};
    for (const RectF& r : in.lit) clear = Union(clear, r);
    if (in.pointer == board::TutorialPointer::ARROW || in.pointer == board::TutorialPointer::TWO_ARROWS ||
        in.pointer == board::TutorialPointer::ARROW_UP) {
        plan.bob = in.worldUnit;
        plan.arrowsUp = in.pointer == board::TutorialPointer::ARROW_UP;
        const std::size_t arrows = in.pointer == board::TutorialPointer::TWO_ARROWS ? 2 : 1;
        for (std::size_t k = 0; k < std::min(arrows, in.targets.size()); ++k) {
            const RectF& target = in.targets[k];
            const float size = kArrowSize * u;
            // Above, the bob ends with the point in the target; below (turned over), it starts so.
            const float tip = plan.arrowsUp ? target.y + (1 - kArrowInto) * target.h
                                            : target.y + kArrowInto * target.h - plan.bob;
            const RectF arrow{Centre(target).x - size / 2,
                              plan.arrowsUp ? tip - (1 - kArrowTip) * size : tip - kArrowTip * size, size,
                              size};
            plan.arrows.push_back(arrow);
            clear = Union(clear, Union(arrow, {arrow.x, arrow.y + plan.bob, arrow.w, arrow.h}));
        }
    }
    if (in.pointer == board::TutorialPointer::HAND && in.targets.size() >= 2) {
        const Vec2 from = Centre(in.targets[0]), to = Centre(in.targets[1]);
        const RectF hand{from.x - kHandTip.x * u, from.y - kHandTip.y * u, kHandSize.x * u, kHandSize.y * u};
        plan.hand = hand;
        plan.handTravel = to - from;
        clear = Union(clear,
                      Union(hand, {hand.x + plan.handTravel.x, hand.y + plan.handTravel.y, hand.w, hand.h}));
    }
    if (in.text.empty() && in.next.empty() && in.skip.empty()) return plan;

    // The panel: beside what it keeps clear of, on the side away from the pointer when there
    // is room, else on the other side, else in smaller print; in the middle when nothing is lit.
    const float width = std::min(kPanelWidth, in.screen.x / u - 2 * kSideMargin);
    const bool anything = clear.w > 0 && clear.h > 0;
    const float above = anything ? clear.y / u - 2 * kGap : 0;
    const float below = anything ? (in.screen.y - clear.y - clear.h) / u - 2 * kGap : 0;
    const bool preferBelow = in.pointer == board::TutorialPointer::HAND   ? false
                             : in.pointer != board::TutorialPointer::NONE ? true
                                                                          : below >= above;
    std::optional<PanelLayout> layout;
    bool placeBelow = preferBelow;
    for (const float fontSize : kFontSizes) {
        PanelLayout candidate = Measure(in, fontSize, width);
        if (!anything) {
            layout = std::move(candidate);
            break;
        }
        if ((preferBelow ? below : above) >= candidate.height) {
            placeBelow = preferBelow;
        } else if ((preferBelow ? above : below) >= candidate.height) {
            placeBelow = !preferBelow;
        } else {
            continue;
        }
        layout = std::move(candidate);
        break;
    }
    if (!layout) {  // no side holds it: the roomier one, as small as it gets
        layout = Measure(in, kFontSizes[std::size(kFontSizes) - 1], width);
        placeBelow = below >= above;
    }
    const float w = layout->width * u, h = layout->height * u;
    float y = !anything    ? (in.screen.y - h) / 2
              : placeBelow ? clear.y + clear.h + kGap * u
                           : clear.y - kGap * u - h;
    y = std::clamp(y, kGap * u, std::max(kGap * u, in.screen.y - kGap * u - h));
    const RectF panel{(in.screen.x - w) / 2, y, w, h};
    plan.panel = panel;
    plan.fontSize = layout->fontSize;
    plan.text = std::move(layout->text);
    const float buttonsHeight = layout->buttons > 0 ? (kButtonHeight + kGap) * u : 0;
    const float bodyHeight = h - 2 * kPadding * u - buttonsHeight;
    const float bodyTop = panel.y + kPadding * u;
    // Pip beside the text, in the middle of it, but never out of the panel.
    const float guideY = std::max(panel.y + kGuideInset * u, bodyTop + (bodyHeight - kGuideHeight * u) / 2);
    plan.guide = {panel.x + kGuideInset * u, guideY, kGuideWidth * u, kGuideHeight * u};
    plan.textBox = {panel.x + kTextLeft * u, bodyTop, w - (kTextLeft + kTextRight) * u, bodyHeight};
    // The buttons side by side under the text, next on the right.
    const float buttonY = panel.y + h - kPadding * u - kButtonHeight * u;
    const float rowWidth = (layout->buttons * kButtonWidth + (layout->buttons - 1) * kButtonGap) * u;
    float x = panel.x + (w - rowWidth) / 2;
    if (!in.skip.empty()) {
        plan.skip = RectF{x, buttonY, kButtonWidth * u, kButtonHeight * u};
        x += (kButtonWidth + kButtonGap) * u;
    }
    if (!in.next.empty()) plan.next = RectF{x, buttonY, kButtonWidth * u, kButtonHeight * u};
    return plan;
}

}  // namespace meta
