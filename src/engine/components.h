#pragma once
// The engine's built-in components: sprites, the interface canvas and its widgets,
// colliders for point queries, animators and frame animations.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/render_list.h"

namespace engine {

// A resource path whose text is kept once for the whole run: copies share it, so the many
// sprites made from one template allocate nothing for their path. Reads as the path's text.
class SharedPath {
public:
    SharedPath() = default;
    explicit SharedPath(std::string_view path);
    SharedPath& operator=(std::string_view path) { return *this = SharedPath(path); }

    const std::string& str() const { return *text; }
    operator const std::string&() const { return *text; }
    bool empty() const { return text->empty(); }
    void clear() { *this = SharedPath(); }
    friend bool operator==(const SharedPath& a, std::string_view b) { return *a.text == b; }

private:
    static const std::string kEmpty;
    const std::string* text = &kEmpty;
};

// A picture in the world. Its size is the picture's natural size at 200 px per world
// unit (pictures are baked at twice the reference resolution) times the object's scale,
// unless `size` (world units) is set.
class SpriteRenderer : public Component {
public:
    static constexpr float kPixelsPerUnit = 200;
    explicit SpriteRenderer(SharedPath sprite = {}) : sprite(sprite) { wantsUpdate = false; }
    explicit SpriteRenderer(std::string_view sprite) : SpriteRenderer(SharedPath(sprite)) {}
    SharedPath sprite;         // resource path
    Color color = Color::White();
    int sortingLayer = 0;      // Engine::SortingLayer("Effect") gives the number of a named layer
    int sortingOrder = 0;
    Vec2 size{0, 0};
    RectF uv{0, 0, 1, 1};
    // A masked sprite shows only where it lies over the scene's sprite masks.
    enum class MaskInteraction { NONE, VISIBLE_INSIDE_MASK };
    MaskInteraction maskInteraction = MaskInteraction::NONE;
};

// A rectangle of the world, centred on its object, inside which masked sprites show.
// The scene's masks together make one area: the board's cells, for its pieces. Each is
// drawn as whole screen pixels, so masks that touch leave no gap between them.
class SpriteMask final : public Component {
  public:
    explicit SpriteMask(Vec2 size = {1, 1}) : size(size) { wantsUpdate = false; }
    Vec2 size;  // world units, before the object's scale
};

// Root of the interface: screen-space, drawn above the world, scaled from a 720 × 1280
// reference by the screen size with width and height weighed equally.
class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 720, kReferenceHeight = 1280, kMatch = 0.5f;
    Canvas() { wantsUpdate = false; }
    int sortingOrder = 0;
    static float ScaleFactor(float screenWidth, float screenHeight);
    // The engine lists the canvases awake, so a pointer press finds them without a walk.
    void Awake() override;
    void OnDestroy() override;
};

// Something the pointer can hit on the canvas.
class Graphic : public Component {
public:
    Graphic() { wantsUpdate = false; }
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Fill { NONE, HORIZONTAL, VERTICAL };
    explicit Image(std::string sprite = {}) : sprite(std::move(sprite)) {}
    std::string sprite;        // resource path; empty draws a solid rectangle of `color`
    Fill fill = Fill::NONE;
    float fillAmount = 1;      // 0..1 of the picture shown from the left / bottom
};

class Text : public Graphic {
public:
    explicit Text(std::string text = {}, float fontSize = 36) : text(std::move(text)), fontSize(fontSize) {
        raycastTarget = false;
    }
    std::string text;          // UTF-8
    float fontSize;            // reference units
    TextAlign align = TextAlign::CENTER;
    TextVAlign valign = TextVAlign::MIDDLE;
    bool bold = false;
    Color outline = Color::Clear();
};

class Button : public Component {
public:
    Button() { wantsUpdate = false; }
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    // Extra reactions to the finger going down and up (animated buttons act on down).
    std::vector<std::function<void()>> onPointerDown;
    bool pressed = false;

    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    void Press();  // runs the click listeners as a tap would
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { pressed = false; }
    void OnPointerClick(const PointerEvent&) override;
};

class Toggle : public Component {
public:
    Toggle() { wantsUpdate = false; }
    bool isOn = true;
    bool interactable = true;
    Ref<GameObject> checkmark;     // shown while on
    std::vector<std::function<void(bool)>> onValueChanged;
    void SetIsOn(bool value, bool notify = true);
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
};

// One line of editable text. A tap focuses it and opens text input (with IME); typing
// edits `text`; Enter or a tap elsewhere ends the edit.
class InputField : public Component {
public:
    InputField() { wantsUpdate = false; }
    std::string text;
    int characterLimit = 0;        // in characters (code points); 0 = none
    Ref<Text> textComponent;       // shows the text (and the IME composition)
    Ref<Text> placeholder;         // shown while empty
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    bool focused = false;
    std::string composition;       // IME text not yet committed

    void SetText(const std::string& value);
    void Insert(const std::string& utf8);
    void Backspace();
    void Refresh();
    bool HandlesPointer() const override { return true; }
    void OnPointerClick(const PointerEvent&) override;
};

// A vertical scroll view: the pointer drags `content` up and down within the object's
// rectangle, which clips what is drawn; a flick keeps moving and slows down.
class ScrollView : public Component {
public:
    Ref<GameObject> content;
    float contentHeight = 0;       // reference units
    float offset = 0;              // how far the content is scrolled up, reference units
    float velocity = 0;
    float deceleration = 0.135f;   // fraction of speed kept per second
    bool dragging = false;

    float MaxOffset() const;
    // 0 = bottom, 1 = top, as scroll bars count.
    float normalizedPosition() const;
    void SetNormalizedPosition(float value);
    // Scrolls to `value` (kept within 0 … MaxOffset) at once, stopping any fling.
    void SetOffset(float value);
    void Update() override;
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent&) override { dragging = false; }

private:
    void Apply();
    float viewportHeight() const;
};

// Shapes for point queries in world space (Engine::OverlapPoint).
class Collider2D : public Component {
public:
    // What a point query needs of its object's world transform: position(), lossyScale()
    // and rotation(), in x and y.
    struct Pose {
        Vec2 centre, scale;
        float rotation;  // degrees
    };
    static Pose PoseOf(const GameObject& object);
    // The colliders under one point, in the order listed, that are enabled on active objects
    // not being destroyed. Most sit two levels below one shared object (pieces in their
    // cells on a board): its world position is found once.
    class PointQuery {
    public:
        PointQuery(Vec2 world, const std::vector<Collider2D*>& colliders) : world(world), colliders(colliders) {}
        Collider2D* NextHit();  // null once all are seen

    private:
        bool Hits(const Collider2D& collider);
        static void FetchAhead(std::span<Collider2D* const> list, std::size_t at);
        Pose PoseOf(const GameObject& object);
        bool PlainPose(const GameObject& object, Pose& pose);
        void Share(const GameObject& grandparent);

        Vec2 world;
        const std::vector<Collider2D*>& colliders;
        std::size_t next = 0;
        const GameObject* shared = nullptr;
        Vec3 sharedWorld;
        bool sharedKeepsAxes = false;  // it and everything above it
    };
    Collider2D() { wantsUpdate = false; }
    Vec2 offset{0, 0};
    bool Contains(Vec2 world) const { return ShapeContains(world, PoseOf(*gameObject)); }
    // The shape's own test, its object's pose given.
    virtual bool ShapeContains(Vec2 world, const Pose& pose) const = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size(size) {}
    Vec2 size;
    bool ShapeContains(Vec2 world, const Pose& pose) const override;
};

class CircleCollider2D final : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : radius(radius) {}
    float radius;
    bool ShapeContains(Vec2 world, const Pose& pose) const override;
};

// Named animation states ("Open", "Close", "Pressed"): each is a function of normalised
// time applied to the object every frame while it plays.
class Animator : public Component {
public:
    struct Clip {
        float duration = 0.3f;
        bool loop = false;
        std::function<void(GameObject&, float t)> apply;
    };
    std::map<std::string, Clip> states;
    std::string currentState;
    float stateTime = 0;
    bool playing = false;
    std::function<void(const std::string&)> onStateEnd;

    void AddState(const std::string& name, Clip clip) { states[name] = std::move(clip); }
    void Play(const std::string& state);
    void SetTrigger(const std::string& state) { Play(state); }
    float normalizedTime() const;
    bool IsPlaying(const std::string& state) const { return playing && currentState == state; }
    void Update() override;
};

// Cycles a sprite renderer or image through "<path>_0" … "<path>_<frames-1>".
class SpriteAnimation : public Component {
public:
    std::string path;
    int frames = 1;
    float fps = 12;
    bool loop = false;
    bool hideWhenDone = true;      // deactivates the object after the last frame
    float elapsed = 0;
    void Restart() { elapsed = 0; }
    void Update() override;
};

}  // namespace engine
