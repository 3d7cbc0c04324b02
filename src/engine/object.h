#pragma once
// Scene objects: GameObject (name, active flag, transform, children, components) and
// Component (the base of every behaviour). Objects refer to each other through Ref<T>,
// a weak handle that reads as null once its target is destroyed.
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/detail/block_pool.h"
#include "engine/detail/slot_table.h"
#include "engine/fwd.h"
#include "engine/math.h"

namespace engine {

// Names a running routine so it can be stopped or awaited; stale ids are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// One address per component type: tells a component's exact type without a runtime type lookup.
template <typename T>
inline const char typeTag = 0;

// Lifecycle hooks, Start and the per-frame calls as bits, for the set a component's type
// overrides: the engine skips calls to the others, which would do nothing.
inline constexpr std::uint8_t kAwakeHook = 1, kOnEnableHook = 2, kOnDisableHook = 4, kOnDestroyHook = 8,
                              kLateUpdateHook = 16, kStartHook = 32, kUpdateHook = 64, kFixedUpdateHook = 128;
inline constexpr std::uint8_t kAllHooks = kAwakeHook | kOnEnableHook | kOnDisableHook | kOnDestroyHook |
                                          kLateUpdateHook | kStartHook | kUpdateHook | kFixedUpdateHook;
// What being started means anything to: without these, a component starts as it wakes.
inline constexpr std::uint8_t kStartedHooks = kStartHook | kUpdateHook | kLateUpdateHook | kFixedUpdateHook;
template <typename T>
constexpr std::uint8_t HooksOf();

}  // namespace detail

class Object {
public:
    Object() : selfHandle(detail::slots.Acquire()) {}
    virtual ~Object() { detail::slots.Release(selfHandle); }
    static void* operator new(std::size_t size) { return detail::TakeBlock(size); }
    static void operator delete(void* block, std::size_t size) { detail::GiveBlock(block, size); }
    // The blocks keep the heap's default alignment: a more aligned type takes its memory
    // from the heap.
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) {
        ::operator delete(block, alignment);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ObjectHandle handle() const { return selfHandle; }
    // Inline and short: every Ref read asks it. Every handle names a slot that exists in the
    // table of the thread that made it, which is the only thread to read it.
    static bool IsAlive(ObjectHandle h) { return detail::slots.generations[h.index] == h.generation; }

private:
    ObjectHandle selfHandle;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : target(object), h(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return Object::IsAlive(h) ? target : nullptr; }  // a null target has the empty handle
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void Reset() { *this = Ref(); }

private:
    T* target = nullptr;
    ObjectHandle h;
};

class GameObject final : public Object {
public:
    using ComponentList = std::vector<std::unique_ptr<Component>, detail::BlockAllocator<std::unique_ptr<Component>>>;

    GameObject(Engine& engine, const std::string& name) : name(name), owner(&engine) {}
    ~GameObject() override;

    std::string name;

    // Transform, relative to the parent. Scale and rotation (degrees about z) multiply
    // down the tree. Under a canvas, positions are canvas reference units from the anchor.
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotation = 0;

    // Layout of interface objects under a canvas: the point of the parent's rectangle the
    // position is measured from (0,0 = bottom-left, 1,1 = top-right) and the rectangle's
    // size in reference units (0 = the natural size of the object's picture).
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{0, 0};
    // Along an axis set here the rectangle spans the parent's instead, less `size` on that
    // axis (a width of 40 leaves 20 units free at each side), and the position on that axis
    // is measured from the parent's middle.
    struct Stretch {
        bool x = false, y = false;
    };
    Stretch stretch;

    Engine& engine() const { return *owner; }
    GameObject* parent() const { return parentObject; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return childObjects; }
    const ComponentList& components() const { return componentList; }

    bool activeSelf() const { return active; }
    // This object and every parent active; kept up to date by SetActive and SetParent.
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);
    bool IsPendingDestroy() const { return pendingDestroy; }

    Vec3 position() const;  // world position
    // Scale 1 in x and y and rotation +0: the offsets of the children add to this object's
    // position as they are. Compared as bits, so a rotation of -0 (the same turn) answers no.
    bool KeepsAxes() const {
        return std::bit_cast<std::uint64_t>(Vec2{localScale.x, localScale.y}) == std::bit_cast<std::uint64_t>(Vec2{1, 1}) &&
               std::bit_cast<std::uint32_t>(localRotation) == 0;
    }
    // The world position, and whether no parent scales (x, y) or rotates: lossyScale() and
    // rotation() are then this object's own, in x and y.
    Vec3 position(bool& parentsPlain) const;
    // Inline for objects at the root, which move every step while they fly.
    void SetPosition(Vec3 world) {
        if (parentObject) SetPositionUnderParent(world);
        else localPosition = world;
    }
    // World scale and z rotation (degrees); inline, as hit tests and tweens ask for them often.
    Vec3 lossyScale() const {
        Vec3 s = localScale;
        for (const GameObject* p = parentObject; p; p = p->parentObject)
            s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
        return s;
    }
    float rotation() const {
        float r = localRotation;
        for (const GameObject* p = parentObject; p; p = p->parentObject) r += p->localRotation;
        return r;
    }

    // Moves this object under `newParent` (nullptr: to the scene root). With
    // `worldPositionStays` the world position is kept, otherwise the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // A child by name, or a path of names separated by '/'.
    GameObject* FindChild(const std::string& path) const;
    GameObject* AddChild(const std::string& childName);

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        component->typeTag = &detail::typeTag<T>;
        component->collider = std::is_base_of_v<Collider2D, T>;
        component->hooks = detail::HooksOf<T>();
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : childObjects) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Calls `visit` on this object and every descendant, parents first.
    template <typename Visit>
    void Walk(const Visit& visit) {
        visit(*this);
        // Index loop: a visit may add children.
        for (std::size_t i = 0; i < childObjects.size(); ++i) childObjects[i]->Walk(visit);
    }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    void SetPositionUnderParent(Vec3 world);
    void RefreshActiveInTree();

    Engine* owner;
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> childObjects;
    ComponentList componentList;
    bool active = true;
    bool activeInTree = true;
    bool pendingDestroy = false;
    bool surviveSceneLoad = false;
};

// Base of every component. Game behaviours override the lifecycle hooks; the engine
// calls Awake once when the object first exists active, Start before the first Update,
// Update every frame while enabled and active, OnDestroy when the object goes.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject = nullptr;
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}  // on each fixed step, for components that set wantsFixedUpdate
    virtual void OnDestroy() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Pointer events from the interface canvas; return true from HandlesPointer() to
    // receive them.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}

    Engine& engine() const { return gameObject->engine(); }  // inline: game code asks for it constantly
    // This component as a T (its own type or a base of it), or null.
    template <typename T>
    T* As() {
        return Is<T>() ? static_cast<T*>(this) : nullptr;
    }
    template <typename T>
    bool Is() const;
    bool isActiveAndEnabled() const { return enabled && gameObject && gameObject->activeInHierarchy(); }

    // Routines owned by this component: started at once (running to their first wait),
    // ended when the component's object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // Switches the per-frame calls (Update and LateUpdate) on or off, for components that
    // have nothing to do most frames. The frame's walk keeps the order in which the
    // components woke; one switched on mid-walk and later in that order is called this frame.
    void SetWantsUpdate(bool wanted);
    bool WantsUpdate() const { return wantsUpdate; }
    // The same switch for FixedUpdate, for components with work on some fixed steps only.
    void SetWantsFixedUpdate(bool wanted);

    // Messages by method name, as the platform bridge delivers them.
    void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);
    bool ReceiveMessage(const std::string& method, const std::string& text);

protected:
    // Built-in components that need no per-frame call clear this (or call SetWantsUpdate).
    bool wantsUpdate = true;
    // Set by components that override FixedUpdate; the others cost nothing per fixed step.
    bool wantsFixedUpdate = false;

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;
    bool awoken = false;
    bool started = false;
    bool dying = false;  // its object is being destroyed this instant
    bool inFixedBehaviours = false, inUpdating = false;  // in those lists of the engine
    const void* typeTag = nullptr;  // detail::typeTag of its exact type, set by AddComponent
    bool collider = false;          // a Collider2D, answering point queries
    std::uint8_t hooks = detail::kAllHooks;  // those its type overrides, set by AddComponent
    std::uint64_t wakeOrder = 0;  // when it woke, among all components: the update order
    std::uint64_t attachOrder = 0;  // when it was attached, among all components: the colliders' order
    std::vector<std::uint64_t> ownedRoutines;
    // Handlers by method name. Few components take messages, so the table is made on first use.
    using MessageTable = std::unordered_map<std::string, std::function<void(const std::string&)>>;
    std::unique_ptr<MessageTable> messages;
};

namespace detail {
// Whether components of the exact type `tag` are T. The class tree never changes, so each
// answer is asked of the runtime once and kept; a type list is short, so a scan finds it.
// The lists are per thread, so that engines on several threads never share one being
// written; constant-initialised and trivially destructible, so a read passes no guard, and
// learning an answer stays out of line.
template <typename T>
struct KindAnswers {
    static constexpr std::size_t kKept = 32;  // exact types remembered; any beyond is asked each time
    std::array<std::pair<const void*, bool>, kKept> known{};
    std::size_t count = 0;
};
template <typename T>
inline constinit thread_local KindAnswers<T> kindAnswers;

template <typename T>
[[gnu::noinline]] bool LearnKindOf(const Component& component, const void* tag) {
    const bool yes = dynamic_cast<const T*>(&component) != nullptr;
    KindAnswers<T>& answers = kindAnswers<T>;
    if (answers.count < answers.known.size()) answers.known[answers.count++] = {tag, yes};
    return yes;
}

template <typename T>
bool IsKindOf(const Component& component, const void* tag) {
    const KindAnswers<T>& answers = kindAnswers<T>;
    for (std::size_t k = 0; k < answers.count; ++k)
        if (answers.known[k].first == tag) return answers.known[k].second;
    return LearnKindOf<T>(component, tag);
}

// Where neither T nor a class between it and Component declares a hook, `&T::Awake` is
// Component's own, of type `void (Component::*)()`; a declaration anywhere between gives
// that class's member type instead. A hook that cannot be named from here (private or
// overloaded) counts as overridden, so it is called.
template <typename T>
constexpr std::uint8_t HooksOf() {
    using Hook = void (Component::*)();
    std::uint8_t hooks = kAllHooks;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Awake), Hook>; }) hooks &= ~kAwakeHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnEnable), Hook>; }) hooks &= ~kOnEnableHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnDisable), Hook>; }) hooks &= ~kOnDisableHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnDestroy), Hook>; }) hooks &= ~kOnDestroyHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
        hooks &= ~kLateUpdateHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Start), Hook>; }) hooks &= ~kStartHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Hook>; }) hooks &= ~kUpdateHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
        hooks &= ~kFixedUpdateHook;
    return hooks;
}
}  // namespace detail

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : componentList)
        if (auto* t = c->As<T>()) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& c : componentList)
        if (auto* t = c->As<T>()) out.push_back(t);
    for (auto& child : childObjects)
        if (includeInactive || child->activeSelf()) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
bool Component::Is() const {
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // Component itself or a base of it
    } else {
        if (typeTag == &detail::typeTag<T>) return true;
        if (!typeTag) return dynamic_cast<const T*>(this) != nullptr;  // not attached yet
        if constexpr (std::is_final_v<T>)
            return false;
        else
            return detail::IsKindOf<T>(*this, typeTag);
    }
}

}  // namespace engine
