#include "engine/components.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "engine/engine.h"

namespace engine {

namespace {
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};
}  // namespace

const std::string SharedPath::kEmpty;

// The table lives as long as the program: a path's text must outlast every copy of it.
SharedPath::SharedPath(std::string_view path) {
    if (path.empty()) return;
    static auto& known = *new std::unordered_set<std::string, PathHash, std::equal_to<>>;
    auto found = known.find(path);
    if (found == known.end()) found = known.emplace(path).first;
    text = &*found;
}

namespace {
// Number of UTF-8 code points.
std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

// --- Button ------------------------------------------------------------------------

void Button::Press() {
    if (!interactable) return;
    auto listeners = onClick;  // a listener may add or remove listeners
    for (auto& f : listeners) f();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!interactable) return;
    pressed = true;
    auto listeners = onPointerDown;
    for (auto& f : listeners) f();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

// --- Toggle ------------------------------------------------------------------------

void Toggle::SetIsOn(bool value, bool notify) {
    bool changed = value != isOn;
    isOn = value;
    if (auto* mark = checkmark.get()) mark->SetActive(isOn);
    if (changed && notify) {
        auto listeners = onValueChanged;
        for (auto& f : listeners) f(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable) SetIsOn(!isOn);
}

// --- InputField --------------------------------------------------------------------

void InputField::SetText(const std::string& value) {
    text = value;
    Refresh();
}

void InputField::Insert(const std::string& utf8) {
    std::string added;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (characterLimit > 0 && CodePoints(text + added) >= static_cast<std::size_t>(characterLimit)) break;
        added += utf8.substr(i, len);
        i += len;
    }
    composition.clear();
    if (added.empty()) return Refresh();
    text += added;
    Refresh();
    for (auto& f : onValueChanged) f(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    Refresh();
    for (auto& f : onValueChanged) f(text);
}

void InputField::Refresh() {
    if (auto* label = textComponent.get()) label->text = text + composition;
    if (auto* hint = placeholder.get()) hint->enabled = text.empty() && composition.empty();
}

void InputField::OnPointerClick(const PointerEvent&) { engine().Focus(this); }

// --- ScrollView --------------------------------------------------------------------

// The laid-out height, so a view stretched between the screen's edges scrolls by what shows.
float ScrollView::viewportHeight() const {
    const float pixelsPerUnit = engine().CanvasScale() * std::abs(gameObject->lossyScale().y);
    return pixelsPerUnit > 0 ? engine().ScreenRect(*gameObject).h / pixelsPerUnit : 0;
}
float ScrollView::MaxOffset() const { return std::max(0.f, contentHeight - viewportHeight()); }
float ScrollView::normalizedPosition() const {
    float max = MaxOffset();
    return max > 0 ? 1 - offset / max : 1;
}
void ScrollView::SetNormalizedPosition(float value) {
    offset = (1 - Clamp01(value)) * MaxOffset();
    velocity = 0;
    Apply();
}

void ScrollView::SetOffset(float value) {
    offset = std::clamp(value, 0.f, MaxOffset());
    velocity = 0;
    Apply();
}

void ScrollView::OnPointerDown(const PointerEvent&) {
    dragging = true;
    velocity = 0;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    float scale = engine().CanvasScale() * gameObject->lossyScale().y;
    // Screen y grows down; the content follows the finger, so a finger moving up scrolls on.
    float dy = scale > 0 ? -e.delta.y / scale : 0;
    offset = std::clamp(offset + dy, 0.f, MaxOffset());
    float dt = std::max(engine().time.unscaledDeltaTime, 1e-3f);
    velocity = dy / dt;
    Apply();
}

void ScrollView::Update() {
    if (!dragging && std::abs(velocity) > 1) {
        float dt = engine().time.unscaledDeltaTime;
        offset = std::clamp(offset + velocity * dt, 0.f, MaxOffset());
        velocity *= std::pow(deceleration, dt);
        if (offset <= 0 || offset >= MaxOffset()) velocity = 0;
        engine().MarkBusy();
    }
    Apply();
}

// The content's top sits at the viewport's top when offset is 0.
void ScrollView::Apply() {
    if (auto* c = content.get()) {
        c->anchor = {0.5f, 1.f};
        c->stretch.x = true;  // as wide as the view
        c->size = {0, contentHeight};
        c->localPosition.y = -contentHeight / 2 + offset;
    }
}

// --- canvas ------------------------------------------------------------------------

void Canvas::Awake() { engine().canvases.push_back(this); }
void Canvas::OnDestroy() { std::erase(engine().canvases, this); }

// --- colliders ---------------------------------------------------------------------

// Under parents that neither scale nor rotate, the usual case, the products by 1 are exact
// and the turns by 0 change nothing: the object's own scale and rotation are its world ones.
// Out of line: a point query finds most poses its own shorter way.
[[gnu::noinline]] Collider2D::Pose Collider2D::PoseOf(const GameObject& object) {
    bool parentsPlain;
    const Vec2 centre = object.position(parentsPlain).xy();
    if (parentsPlain) return {centre, object.localScale.xy(), object.localRotation};
    return {centre, object.lossyScale().xy(), object.rotation()};
}

// Out of line: found once per query, or per board.
[[gnu::noinline]] void Collider2D::PointQuery::Share(const GameObject& grandparent) {
    shared = &grandparent;
    bool aboveShared;
    sharedWorld = grandparent.position(aboveShared);
    sharedKeepsAxes = aboveShared && grandparent.KeepsAxes();
}

// Sets `pose` for an object whose parent, grandparent (shared with its neighbours) and
// everything above neither scale nor turn; false for any other object.
[[gnu::always_inline]] inline bool Collider2D::PointQuery::PlainPose(const GameObject& object, Pose& pose) {
    const GameObject* parent = object.parent();
    const GameObject* grandparent = parent ? parent->parent() : nullptr;
    if (!grandparent || !parent->KeepsAxes()) return false;
    if (grandparent != shared) Share(*grandparent);
    if (!sharedKeepsAxes) return false;
    // Added from the root down, as position() adds them.
    pose = {(sharedWorld + parent->localPosition + object.localPosition).xy(), object.localScale.xy(),
            object.localRotation};
    return true;
}

inline Collider2D::Pose Collider2D::PointQuery::PoseOf(const GameObject& object) {
    Pose pose;
    return PlainPose(object, pose) ? pose : Collider2D::PoseOf(object);
}

namespace {
// `d` as seen from a frame turned by `degrees`.
[[gnu::noinline]] Vec2 TurnBack(Vec2 d, float degrees) {
    const float r = -degrees * std::numbers::pi_v<float> / 180.f;
    return {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
}

inline bool BoxHolds(const BoxCollider2D& box, Vec2 world, const Collider2D::Pose& pose) {
    const Vec2 scale = pose.scale;
    Vec2 d{world.x - pose.centre.x - box.offset.x * scale.x, world.y - pose.centre.y - box.offset.y * scale.y};
    if (pose.rotation != 0) d = TurnBack(d, pose.rotation);  // unrotated, the box is axis-aligned
    return std::abs(d.x) <= box.size.x * std::abs(scale.x) / 2 && std::abs(d.y) <= box.size.y * std::abs(scale.y) / 2;
}
}  // namespace

// Any collider, any tree above it. Out of line: most take the way in NextHit.
[[gnu::noinline]] bool Collider2D::PointQuery::Hits(const Collider2D& collider) {
    const Pose pose = PoseOf(*collider.gameObject);
    if (collider.Is<BoxCollider2D>()) return BoxHolds(static_cast<const BoxCollider2D&>(collider), world, pose);
    return collider.ShapeContains(world, pose);
}

namespace {
// An object's transform and its parent link, which follows the transform within a line.
// The activity flags, further on, are read only for the few colliders under the point.
[[gnu::always_inline]] inline void FetchTransform(const GameObject& object) {
    const char* transform = reinterpret_cast<const char*>(&object.localPosition);
    __builtin_prefetch(transform);
    __builtin_prefetch(transform + 64);
}
}  // namespace

// The tests wait on memory more than they compute, each load hanging on the one before it:
// a collider's object is found in the collider, its parent in the object. So the colliders a
// few places ahead of `at` are fetched in stages, each stage reading only what the one before
// brought in. Forced inline, here and above: GCC drops a call that only prefetches as one
// with no effect.
[[gnu::always_inline]] inline void Collider2D::PointQuery::FetchAhead(std::span<Collider2D* const> list,
                                                                      std::size_t at) {
    constexpr std::size_t kStage = 4;  // places between stages
    if (at + 2 * kStage >= list.size()) return;  // the last few are tested unfetched
    const Collider2D* ahead = list[at + 2 * kStage];
    __builtin_prefetch(ahead);           // its object, flag and type
    __builtin_prefetch(&ahead->offset);  // its shape
    FetchTransform(*list[at + kStage]->gameObject);
    if (const GameObject* parent = list[at + 1]->gameObject->parent()) FetchTransform(*parent);
}

Collider2D* Collider2D::PointQuery::NextHit() {
    // Read once: the calls out of line could, as far as the compiler knows, change the list.
    const std::span<Collider2D* const> list = colliders;
    for (std::size_t at = next; at < list.size();) {
        FetchAhead(list, at);
        Collider2D* collider = list[at++];
        const GameObject& o = *collider->gameObject;
        // Most colliders are boxes on pieces in cells on a board, nothing between scaling or
        // turning: those are tested here, with their pose in registers.
        Pose pose;
        const bool hit = PlainPose(o, pose) && collider->Is<BoxCollider2D>()
                             ? BoxHolds(static_cast<const BoxCollider2D&>(*collider), world, pose)
                             : Hits(*collider);
        // Whether it counts is asked last: most miss, and the flags sit on a line of their own.
        if (hit && collider->enabled && o.activeInHierarchy() && !o.IsPendingDestroy()) {
            next = at;
            return collider;
        }
    }
    next = list.size();
    return nullptr;
}

bool BoxCollider2D::ShapeContains(Vec2 world, const Pose& pose) const { return BoxHolds(*this, world, pose); }

bool CircleCollider2D::ShapeContains(Vec2 world, const Pose& pose) const {
    const Vec2 scale = pose.scale;
    float r = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    Vec2 d{world.x - pose.centre.x - offset.x * scale.x, world.y - pose.centre.y - offset.y * scale.y};
    return d.x * d.x + d.y * d.y <= r * r;
}

// --- Animator ----------------------------------------------------------------------

void Animator::Play(const std::string& state) {
    if (!states.count(state)) return;
    currentState = state;
    stateTime = 0;
    playing = true;
    auto& clip = states[state];
    if (clip.apply) clip.apply(*gameObject, 0);
}

float Animator::normalizedTime() const {
    auto it = states.find(currentState);
    if (it == states.end() || it->second.duration <= 0) return 1;
    return stateTime / it->second.duration;
}

void Animator::Update() {
    if (!playing) return;
    auto it = states.find(currentState);
    if (it == states.end()) return void(playing = false);
    auto& clip = it->second;
    stateTime += engine().time.deltaTime;
    float t = clip.duration > 0 ? stateTime / clip.duration : 1;
    if (clip.loop) t -= std::floor(t);
    else t = std::min(t, 1.f);
    if (clip.apply) clip.apply(*gameObject, t);
    engine().MarkBusy();
    if (!clip.loop && stateTime >= clip.duration) {
        playing = false;
        if (onStateEnd) onStateEnd(currentState);
    }
}

// --- SpriteAnimation ---------------------------------------------------------------

void SpriteAnimation::Update() {
    if (frames <= 0 || path.empty()) return;
    elapsed += engine().time.deltaTime;
    int frame = static_cast<int>(elapsed * fps);
    if (frame >= frames) {
        if (!loop) {
            if (hideWhenDone) gameObject->SetActive(false);
            return;
        }
        frame %= frames;
    }
    std::string sprite = path + "_" + std::to_string(frame);
    if (auto* r = gameObject->GetComponent<SpriteRenderer>()) r->sprite = sprite;
    if (auto* i = gameObject->GetComponent<Image>()) i->sprite = sprite;
    engine().MarkBusy();
}

}  // namespace engine
