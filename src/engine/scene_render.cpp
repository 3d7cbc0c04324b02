// Turns the scene into the frame's draw commands: world sprites sorted by layer, order
// and depth, then each canvas in hierarchy order.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/engine.h"

namespace engine {

namespace {

// Where one object lands on screen, handed down the tree so that each child is laid out from its
// parent's frame alone.
struct UiFrame {
    RectF rect;                  // screen pixels
    Vec2 scale;                  // reference units to pixels, including parents' scale
    std::optional<RectF> clip;
};

// Rectangles that don't meet give an empty one, never a negative size: spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
RectF Intersect(RectF a, RectF b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// On a stretched axis `size` is what is kept free, not a size.
Vec2 NaturalUiSize(const Resources& resources, const GameObject& o) {
    const Vec2 set{o.stretch.x ? 0 : o.size.x, o.stretch.y ? 0 : o.size.y};
    if (set.x > 0 || set.y > 0) return set;
    if (auto* image = o.GetComponent<Image>(); image && !image->sprite.empty())
        return resources.SpriteSize(image->sprite) * 0.5f;  // pictures are baked at 2x
    return {0, 0};
}

// The parent's extent along one axis in this object's reference units, less what is kept free.
float StretchedSpan(float parentPixels, float parentScale, float keptFree) {
    const float units = std::abs(parentScale) > 1e-6f ? parentPixels / std::abs(parentScale) : 0;
    return std::max(0.f, units - keptFree);
}

UiFrame ChildFrame(const Resources& resources, const GameObject& o, const UiFrame& parent) {
    Vec2 scale{parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y};
    Vec2 anchor{o.stretch.x ? 0.5f : o.anchor.x, o.stretch.y ? 0.5f : o.anchor.y};
    Vec2 anchorPoint{parent.rect.x + anchor.x * parent.rect.w,
                     parent.rect.y + (1 - anchor.y) * parent.rect.h};
    Vec2 centre{anchorPoint.x + o.localPosition.x * parent.scale.x, anchorPoint.y - o.localPosition.y * parent.scale.y};
    Vec2 size = NaturalUiSize(resources, o);
    if (o.stretch.x) size.x = StretchedSpan(parent.rect.w, parent.scale.x, o.size.x);
    if (o.stretch.y) size.y = StretchedSpan(parent.rect.h, parent.scale.y, o.size.y);
    Vec2 px{size.x * std::abs(scale.x), size.y * std::abs(scale.y)};
    return {{centre.x - px.x / 2, centre.y - px.y / 2, px.x, px.y}, scale, parent.clip};
}

// A screen rectangle in whole pixels, each edge rounded on its own.
RectF PixelRect(Vec2 centre, Vec2 px) {
    const float x0 = std::round(centre.x - px.x / 2), y0 = std::round(centre.y - px.y / 2);
    const float x1 = std::round(centre.x + px.x / 2), y1 = std::round(centre.y + px.y / 2);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Joins masks that touch into fewer, larger rectangles: first the runs of a row, then the
// same runs of rows below each other. A board becomes a few rectangles, not one a cell.
std::vector<RectF> MergeMasks(std::vector<RectF> masks) {
    const auto join = [](std::vector<RectF>& rects, auto key, auto joins, auto unite) {
        std::sort(rects.begin(), rects.end(), key);
        std::vector<RectF> out;
        for (const RectF& r : rects) {
            if (!out.empty() && joins(out.back(), r))
                unite(out.back(), r);
            else
                out.push_back(r);
        }
        rects = std::move(out);
    };
    constexpr float kTouch = 1;  // a pixel apart still touches: rounding may open such a gap
    join(
        masks,
        [](const RectF& a, const RectF& b) { return std::tie(a.y, a.h, a.x) < std::tie(b.y, b.h, b.x); },
        [](const RectF& a, const RectF& b) { return a.y == b.y && a.h == b.h && b.x <= a.x + a.w + kTouch; },
        [](RectF& a, const RectF& b) { a.w = std::max(a.x + a.w, b.x + b.w) - a.x; });
    join(
        masks,
        [](const RectF& a, const RectF& b) { return std::tie(a.x, a.w, a.y) < std::tie(b.x, b.w, b.y); },
        [](const RectF& a, const RectF& b) { return a.x == b.x && a.w == b.w && b.y <= a.y + a.h + kTouch; },
        [](RectF& a, const RectF& b) { a.h = std::max(a.y + a.h, b.y + b.h) - a.y; });
    std::sort(masks.begin(), masks.end(),
              [](const RectF& a, const RectF& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    return masks;
}

// Where a sprite may cover pixels: its rectangle, or for a turned one the square around it.
RectF Reach(const DrawSprite& d) {
    if (d.rotation == 0) return d.dest;
    const float r = std::hypot(d.dest.w, d.dest.h) / 2;
    return {d.dest.x + d.dest.w / 2 - r, d.dest.y + d.dest.h / 2 - r, 2 * r, 2 * r};
}

}  // namespace

float Canvas::ScaleFactor(float w, float h) {
    // Blending logarithms makes opposite ratios cancel: width doubled and height halved give 1 and
    // -1, which at an even match blend to 0, a factor of 1.
    float logW = std::log2(w / kReferenceWidth), logH = std::log2(h / kReferenceHeight);
    return std::exp2(Lerp(logW, logH, kMatch));
}

RectF Engine::ScreenRect(const GameObject& object) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    auto screen = ScreenSize();
    float s = CanvasScale();
    UiFrame frame{{0, 0, screen.x, screen.y}, {s, s}, std::nullopt};
    // The outermost canvas fills the screen, wherever it hangs, as it is drawn; every object
    // below it is laid out in it. Without one the root stands for it.
    const auto canvas = std::find_if(
        chain.begin(), chain.end(), [](const GameObject* o) { return o->GetComponent<Canvas>() != nullptr; });
    const std::size_t first =
        canvas == chain.end() ? 1 : static_cast<std::size_t>(canvas - chain.begin()) + 1;
    for (std::size_t i = first; i < chain.size(); ++i) frame = ChildFrame(resources, *chain[i], frame);
    if (chain.size() == 1 && canvas == chain.end()) frame = ChildFrame(resources, object, frame);
    return frame.rect;
}

RenderList Engine::BuildRenderList() const {
    RenderList list;
    list.clearColor = camera.background;
    auto screen = ScreenSize();
    float ppu = camera.PixelsPerUnit(screen.y);

    struct WorldItem {
        int layer, order;
        float z;
        std::size_t sequence;
        DrawSprite draw;
        bool masked;
    };
    std::vector<WorldItem> world;
    std::vector<RectF> masks;
    std::vector<const GameObject*> canvases;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        if (!o.activeSelf()) return;
        if (o.GetComponent<Canvas>()) {
            canvases.push_back(&o);
            return;
        }
        if (auto* mask = o.GetComponent<SpriteMask>(); mask && mask->enabled) {
            const Vec3 scale = o.lossyScale();
            masks.push_back(
                PixelRect(camera.WorldToScreen(o.position().xy(), screen.x, screen.y),
                          {mask->size.x * std::abs(scale.x) * ppu, mask->size.y * std::abs(scale.y) * ppu}));
        }
        if (auto* sprite = o.GetComponent<SpriteRenderer>(); sprite && sprite->enabled && !sprite->sprite.empty()) {
            Vec3 pos = o.position();
            Vec3 scale = o.lossyScale();
            Vec2 size = sprite->size.x > 0 ? sprite->size : resources.SpriteSize(sprite->sprite) * (1 / SpriteRenderer::kPixelsPerUnit);
            Vec2 px{size.x * std::abs(scale.x) * ppu, size.y * std::abs(scale.y) * ppu};
            Vec2 centre = camera.WorldToScreen(pos.xy(), screen.x, screen.y);
            // Unturned sprites cover whole pixels, edge by edge: pictures that touch in the world
            // (tiles, their borders) touch on the screen too, with no seam between them.
            const float rotation = o.rotation();
            const RectF dest = rotation == 0 ? PixelRect(centre, px)
                                             : RectF{centre.x - px.x / 2, centre.y - px.y / 2, px.x, px.y};
            DrawSprite d{resources.TexturePath(sprite->sprite),
                         dest,
                         rotation,
                         sprite->color,
                         sprite->uv,
                         std::nullopt};
            world.push_back(
                {sprite->sortingLayer, sprite->sortingOrder, pos.z, world.size(), std::move(d),
                 sprite->maskInteraction == SpriteRenderer::MaskInteraction::VISIBLE_INSIDE_MASK});
        }
        for (auto& child : o.children()) collect(*child);
    };
    for (auto& root : roots) collect(*root);
    std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // further from the camera first
        return a.sequence < b.sequence;
    });
    // A masked sprite is drawn once for each mask rectangle it reaches, clipped to it. The
    // layers drawn over the interface wait for the scene's canvases.
    masks = MergeMasks(std::move(masks));
    std::vector<DrawCommand> overInterface;
    for (auto& item : world) {
        if (DrawnOverInterface(item.layer)) {
            overInterface.emplace_back(std::move(item.draw));
            continue;
        }
        if (!item.masked) {
            list.commands.emplace_back(std::move(item.draw));
            continue;
        }
        const RectF reach = Reach(item.draw);
        for (const RectF& mask : masks) {
            const RectF part = Intersect(reach, mask);
            if (part.w <= 0 || part.h <= 0) continue;
            DrawSprite clipped = item.draw;
            clipped.clip = mask;
            list.commands.emplace_back(std::move(clipped));
        }
    }

    std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    float s = CanvasScale();
    std::function<void(const GameObject&, const UiFrame&)> draw = [&](const GameObject& o, const UiFrame& frame) {
        if (auto* image = o.GetComponent<Image>(); image && image->enabled && image->color.a > 0) {
            RectF dest = frame.rect;
            RectF uv{0, 0, 1, 1};
            float f = Clamp01(image->fillAmount);
            if (image->fill == Image::Fill::HORIZONTAL) dest.w *= f, uv.w = f;
            if (image->fill == Image::Fill::VERTICAL) dest.y += dest.h * (1 - f), dest.h *= f, uv.y = 1 - f, uv.h = f;
            // Solid rectangles on whole pixels, edge by edge, like the world's sprites: those
            // that meet (pieces of one shade) leave no seam between them.
            if (image->sprite.empty())
                list.commands.emplace_back(
                    DrawRect{PixelRect({dest.x + dest.w / 2, dest.y + dest.h / 2}, {dest.w, dest.h}), image->color,
                             frame.clip});
            else
                list.commands.emplace_back(DrawSprite{resources.TexturePath(image->sprite), dest, o.rotation(), image->color, uv, frame.clip});
        }
        if (auto* text = o.GetComponent<Text>(); text && text->enabled && !text->text.empty()) {
            list.commands.emplace_back(DrawText{text->text, frame.rect, text->fontSize * std::abs(frame.scale.y),
                                                text->color, text->align, text->valign, text->bold, text->outline,
                                                frame.clip});
        }
        UiFrame inner = frame;
        if (o.GetComponent<ScrollView>()) inner.clip = frame.clip ? Intersect(*frame.clip, frame.rect) : frame.rect;
        for (auto& child : o.children())
            if (child->activeSelf()) draw(*child, ChildFrame(resources, *child, inner));
    };
    const auto drawOverInterface = [&] {
        for (auto& command : overInterface) list.commands.emplace_back(std::move(command));
        overInterface.clear();
    };
    for (auto* canvas : canvases) {
        if (canvas->GetComponent<Canvas>()->sortingOrder > 0) drawOverInterface();
        UiFrame root{{0, 0, screen.x, screen.y}, {s * canvas->localScale.x, s * canvas->localScale.y}, std::nullopt};
        for (auto& child : canvas->children())
            if (child->activeSelf()) draw(*child, ChildFrame(resources, *child, root));
    }
    drawOverInterface();
    return list;
}

namespace {
// Finds the last graphic under a point in drawing order: later means on top.
struct PointHit {
    const Resources& resources;
    Vec2 point;
    const GameObject* hit = nullptr;

    // Walks in drawing order and lets later hits overwrite earlier ones. Children are visited even
    // when the point is outside the parent, because they may reach beyond its rectangle.
    void Visit(const GameObject& o, const UiFrame& frame) {
        // Parts scrolled out of view lie outside the clip and can't be hit.
        const bool inside = frame.rect.Contains(point) && (!frame.clip || frame.clip->Contains(point));
        if (inside)
            for (auto& c : o.components())
                if (auto* g = c->As<Graphic>(); g && g->enabled && g->raycastTarget) hit = &o;
        UiFrame inner = frame;
        if (o.GetComponent<ScrollView>()) inner.clip = frame.clip ? Intersect(*frame.clip, frame.rect) : frame.rect;
        for (auto& child : o.children())
            if (child->activeSelf() && !child->IsPendingDestroy()) Visit(*child, ChildFrame(resources, *child, inner));
    }
};
}  // namespace

Component* Engine::HitTest(Vec2 point) const {
    // Only what is on a canvas can be hit: canvases with nothing on them are passed over.
    // A canvas below a world object is drawn as its own, like one at the root; one inside
    // another canvas is drawn as part of that one.
    const auto drawnAlone = [](const Canvas* canvas) {
        const GameObject& o = *canvas->gameObject;
        if (!o.activeInHierarchy() || o.children().empty()) return false;
        for (const GameObject* up = o.parent(); up; up = up->parent())
            if (up->GetComponent<Canvas>()) return false;
        return true;
    };
    std::vector<const GameObject*> drawOrder;  // the canvases drawn alone, in drawing order
    for (const Canvas* canvas : canvases)
        if (drawnAlone(canvas)) drawOrder.push_back(canvas->gameObject);
    if (drawOrder.empty()) return nullptr;
    // Drawn in the order of the tree, then by sorting order, as BuildRenderList does.
    const auto placeInTree = [this](const GameObject* o) {
        std::vector<int> place;
        for (; o->parent(); o = o->parent()) place.push_back(o->GetSiblingIndex());
        const auto root =
            std::find_if(roots.begin(), roots.end(), [o](const auto& r) { return r.get() == o; });
        place.push_back(static_cast<int>(root - roots.begin()));
        std::reverse(place.begin(), place.end());
        return place;
    };
    std::sort(drawOrder.begin(), drawOrder.end(),
              [&](const GameObject* a, const GameObject* b) { return placeInTree(a) < placeInTree(b); });
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    const float s = CanvasScale();
    const auto screen = ScreenSize();
    PointHit search{resources, point};
    for (auto* canvas : drawOrder) {
        UiFrame root{{0, 0, screen.x, screen.y}, {s, s}, std::nullopt};
        for (auto& child : canvas->children())
            if (child->activeSelf()) search.Visit(*child, ChildFrame(resources, *child, root));
    }
    for (const GameObject* o = search.hit; o; o = o->parent())
        for (auto& c : o->components())
            if (c->enabled && c->HandlesPointer()) return c.get();
    return nullptr;
}

}  // namespace engine
