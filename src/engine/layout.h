#pragma once
// Screens as tables: each row names a widget's kind, its parent, what it shows, where it is
// anchored on its parent (on a canvas's children: the real screen's edges), its offset and
// size. One builder turns a table into objects and hands back their named handles:
//
//   constexpr Widget kPause[] = {
//       {.kind = Kind::Image, .name = "Box", .content = "UI/box", .size = {600, 400}},
//       {.kind = Kind::Text, .name = "Title", .parent = "Box", .content = "Paused",
//        .anchor = Anchor::Top, .margin = 30, .size = {500, 60}},
//       {.kind = Kind::Button, .name = "GoButton", .parent = "Box", .content = "UI/go", .at = {0, -100}},
//   };
//   Layout layout = BuildLayout(root, kPause);
//   layout.OnClick("GoButton", *this, &Pause::Resume);
//
// A game adds its own kinds (any function of the WidgetKind shape) beside the engine's. A
// widget pinned to an edge needs its size along that axis: from the table, or the kind's own.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

enum class Anchor : std::uint8_t {
    Centre,  // the parent's middle
    Top,     // the middle of an edge; the widget's matching edge sits `margin` inside it
    Bottom,
    Left,
    Right,
    TopLeft,  // a corner; `margin` inside both edges
    TopRight,
    BottomLeft,
    BottomRight,
    StretchTop,  // the parent's whole width less `margin` at each side, along its top edge
    StretchBottom,
    StretchWidth,  // the parent's whole width less `margin` at each side, at its middle height
    Stretch,       // the parent's whole rectangle less `margin` all round
};

struct Widget;
// What a kind adds to its widget's object: a picture, a label, a button. It runs before the
// object is placed and may give the object a size of its own, used when the table gives none.
using WidgetKind = void (*)(GameObject& object, const Widget& widget);

struct Widget {
    WidgetKind kind = nullptr;  // null: an empty group that only places its children
    std::string_view name;      // the object's name, unique in its table
    std::string_view parent;    // an earlier widget of the table; empty: the root
    std::string_view content;   // what the kind shows: a picture path, a text
    Anchor anchor = Anchor::Centre;
    Vec2 at{0, 0};               // offset from where the anchor puts it, reference units, x right, y up
    Vec2 size{0, 0};             // reference units; (0, 0): the picture's own; ignored along a stretch
    float margin = 0;            // from the anchored edges, reference units; negative sticks out
    float fontSize = 0;          // reference units; 0: the kind's own
    std::string_view skin;       // a look the kind knows by name
    std::optional<Color> color;  // a tint instead of the kind's or the skin's own
};

// The engine's own kinds; every picture and text takes no taps unless it is a button.
struct Kind {
    static void Image(GameObject& object, const Widget& widget);  // content: picture; none: a solid rectangle
    static void Text(GameObject& object, const Widget& widget);   // content: UTF-8 text, 36 units by default
    static void Button(GameObject& object, const Widget& widget);  // a picture that takes taps
};

// The objects a table built, by widget name.
class Layout {
  public:
    explicit Layout(GameObject& root) : root(&root) {}

    GameObject* Root() const { return root.get(); }
    // The widget's object; null when the table has no such name (or its object is gone).
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* Get(std::string_view name) const {
        GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // A click on the named widget's button runs `action`.
    void OnClick(std::string_view name, std::function<void()> action) const;
    // A click calls `(target.*method)(args...)` while `target` lives; once it is gone the
    // button does nothing.
    template <typename T, typename Method, typename... Args>
    void OnClick(std::string_view name, T& target, Method method, Args... args) const {
        OnClick(name, [self = Ref<T>(&target), method, args...] {
            if (T* t = self.get()) (t->*method)(args...);
        });
    }

  private:
    friend Layout BuildLayout(GameObject& root, std::span<const Widget> widgets);
    Ref<GameObject> root;
    std::vector<std::pair<std::string, Ref<GameObject>>> objects;  // in table order
};

// Builds the table's widgets under `root`, parents before children. A parent named but not
// built before is a bug in the table (asserted); its widget goes under the root instead.
Layout BuildLayout(GameObject& root, std::span<const Widget> widgets);

// Places an object as `widget` says: anchor, stretch, margin, offset and size (the object's
// own size when the widget gives none).
void PlaceWidget(GameObject& object, const Widget& widget);

}  // namespace engine
