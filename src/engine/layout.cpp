/*
 * Turns a table of widget rows into a tree of objects under a root. For each row in order,
 * BuildLayout creates the object under its already built parent, lets the row's kind add
 * components, then has PlaceWidget write anchor, stretch, position and size. The kind must run
 * first, because placement falls back on a size the kind may have set and then overwrites it.
 * Layout keeps the objects by name, and later lookups and click actions go through those handles.
 */
#include "engine/layout.h"

#include <cassert>

#include "engine/components.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 36;

// Where an anchor pins a widget: the point of the parent, the way into the parent from
// there (per axis: +1, -1, or 0 at the middle) and the axes it stretches along.
struct Pin {
    Vec2 point;
    Vec2 inward;
    GameObject::Stretch stretch;
};

constexpr Pin PinOf(Anchor anchor) {
    switch (anchor) {
        case Anchor::Centre:
            return {{0.5f, 0.5f}, {0, 0}, {}};
        case Anchor::Top:
            return {{0.5f, 1}, {0, -1}, {}};
        case Anchor::Bottom:
            return {{0.5f, 0}, {0, 1}, {}};
        case Anchor::Left:
            return {{0, 0.5f}, {1, 0}, {}};
        case Anchor::Right:
            return {{1, 0.5f}, {-1, 0}, {}};
        case Anchor::TopLeft:
            return {{0, 1}, {1, -1}, {}};
        case Anchor::TopRight:
            return {{1, 1}, {-1, -1}, {}};
        case Anchor::BottomLeft:
            return {{0, 0}, {1, 1}, {}};
        case Anchor::BottomRight:
            return {{1, 0}, {-1, 1}, {}};
        case Anchor::StretchTop:
            return {{0.5f, 1}, {0, -1}, {.x = true}};
        case Anchor::StretchBottom:
            return {{0.5f, 0}, {0, 1}, {.x = true}};
        case Anchor::StretchWidth:
            return {{0.5f, 0.5f}, {0, 0}, {.x = true}};
        case Anchor::Stretch:
            return {{0.5f, 0.5f}, {0, 0}, {.x = true, .y = true}};
    }
    return {{0.5f, 0.5f}, {0, 0}, {}};
}

// One axis: a stretched one keeps `margin` free at each end and sits at the offset; a pinned
// one puts the widget's edge `margin` inside the parent's.
void PlaceAxis(bool stretched, float inward, float at, float size, float margin, float& position,
               float& extent) {
    if (stretched) {
        // Along a stretched axis the extent is what the parent's span loses, not a length: a
        // margin of 20 stores 40, leaving 20 free at each end.
        extent = 2 * margin;
        position = at;
    } else {
        extent = size;
        // The position is that of the widget's middle, so half its size counts too: at the top
        // (inward -1), height 60 and margin 30 give at - 60. At the middle inward is 0, and size
        // and margin drop out.
        position = at + inward * (size / 2 + margin);
    }
}

}  // namespace

void PlaceWidget(GameObject& object, const Widget& widget) {
    const Pin pin = PinOf(widget.anchor);
    // One positive axis is enough to take the table's size whole: {500, 0} gives a pinned widget
    // height 0, not the object's own height.
    const Vec2 size = widget.size.x > 0 || widget.size.y > 0 ? widget.size : object.size;
    object.anchor = pin.point;
    object.stretch = pin.stretch;
    PlaceAxis(pin.stretch.x, pin.inward.x, widget.at.x, size.x, widget.margin, object.localPosition.x,
              object.size.x);
    PlaceAxis(pin.stretch.y, pin.inward.y, widget.at.y, size.y, widget.margin, object.localPosition.y,
              object.size.y);
}

Layout BuildLayout(GameObject& root, std::span<const Widget> widgets) {
    Layout layout(root);
    for (const Widget& widget : widgets) {
        assert(!widget.name.empty() && "every widget has a name");
        assert(!layout.Find(widget.name) && "two widgets of one table share a name");
        GameObject* parent = widget.parent.empty() ? &root : layout.Find(widget.parent);
        assert(parent && "a widget's parent comes earlier in its table");
        if (!parent) parent = &root;
        GameObject* object = parent->AddChild(std::string(widget.name));
        if (widget.kind) widget.kind(*object, widget);
        PlaceWidget(*object, widget);
        layout.objects.emplace_back(std::string(widget.name), object);
    }
    return layout;
}

// The first entry of that name decides, even when its object is gone, so a later duplicate would
// never be found.
GameObject* Layout::Find(std::string_view name) const {
    for (const auto& [widgetName, object] : objects)
        if (widgetName == name) return object.get();
    return nullptr;
}

void Layout::OnClick(std::string_view name, std::function<void()> action) const {
    auto* button = Get<engine::Button>(name);
    assert(button && "OnClick names a widget that is a button");
    // With asserts compiled out, a name that leads to no button drops the action silently.
    if (button) button->AddListener(std::move(action));
}

void Kind::Image(GameObject& object, const Widget& widget) {
    auto* image = object.AddComponent<engine::Image>(std::string(widget.content));
    // Keeps a picture lying over a button from catching its taps; Kind::Button leaves this flag as
    // the component sets it.
    image->raycastTarget = false;
    if (widget.color) image->color = *widget.color;
}

void Kind::Text(GameObject& object, const Widget& widget) {
    auto* text = object.AddComponent<engine::Text>(std::string(widget.content),
                                                   widget.fontSize > 0 ? widget.fontSize : kDefaultFontSize);
    if (widget.color) text->color = *widget.color;
}

void Kind::Button(GameObject& object, const Widget& widget) {
    auto* image = object.AddComponent<engine::Image>(std::string(widget.content));
    if (widget.color) image->color = *widget.color;
    object.AddComponent<engine::Button>();
}

}  // namespace engine
