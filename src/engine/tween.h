#pragma once
// Tweens: timed changes of an object's position, scale, rotation or of any value, with
// ease and loop types, start and completion callbacks and a name to stop them by. A
// tween is owned by its object and silently ends with it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class Ease : std::uint8_t { LINEAR, OUT_BACK, IN_BACK, IN_QUAD, OUT_QUAD, IN_OUT_QUAD, OUT_CUBIC, IN_OUT_SINE, OUT_BOUNCE };
enum class LoopType : std::uint8_t { NONE, LOOP, PING_PONG };

float Evaluate(Ease ease, float t);

// A move-only callable for tween callbacks. A small trivially copyable one (a lambda
// capturing a pointer or two) is kept in place, so moving or dropping it calls nothing;
// any other is kept on the heap. An empty std::function makes an empty callback.
template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Callback(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Fn&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (sizeof(Fn) <= sizeof(storage) && alignof(Fn) <= alignof(void*) &&
                      std::is_trivially_copyable_v<Fn>) {
            ::new (static_cast<void*>(storage)) Fn(std::forward<F>(f));
            // Laundered: the copy in `storage` may have come bytewise from another callback.
            invoke = [](void* p, Args... args) -> R {
                return (*std::launder(static_cast<Fn*>(p)))(std::forward<Args>(args)...);
            };
        } else {
            ::new (static_cast<void*>(storage)) Fn*(new Fn(std::forward<F>(f)));
            invoke = [](void* p, Args... args) -> R {
                return (**std::launder(static_cast<Fn**>(p)))(std::forward<Args>(args)...);
            };
            drop = [](void* p) { delete *std::launder(static_cast<Fn**>(p)); };
        }
    }
    Callback(Callback&& other) noexcept { Take(other); }
    // Moved onto itself it ends up empty, and frees what it held once.
    Callback& operator=(Callback&& other) noexcept {
        Reset();
        Take(other);
        return *this;
    }
    ~Callback() { Reset(); }

    explicit operator bool() const { return invoke != nullptr; }
    R operator()(Args... args) { return invoke(storage, std::forward<Args>(args)...); }
    void Reset() {
        if (drop) drop(storage);
        invoke = nullptr;
        drop = nullptr;
    }

private:
    // memmove, not memcpy: a callback moved onto itself copies its storage onto itself.
    void Take(Callback& other) {
        std::memmove(storage, other.storage, sizeof storage);
        invoke = std::exchange(other.invoke, nullptr);
        drop = std::exchange(other.drop, nullptr);
    }

    alignas(void*) unsigned char storage[16];
    R (*invoke)(void*, Args...) = nullptr;
    void (*drop)(void*) = nullptr;  // null for one kept in place
};

struct TweenOptions {
    float time = 1;            // seconds for one pass
    float delay = 0;           // seconds before the first pass
    Ease ease = Ease::LINEAR;
    LoopType loop = LoopType::NONE;
    const char* name = nullptr;  // for Stop(object, name); a string that outlives the tween, as a literal does
    bool isLocal = false;      // move in the parent's space instead of world space
    bool ignoreTimeScale = false;
    Callback<void()> onStart;
    Callback<void()> onComplete;  // once, when a non-looping tween ends
};

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenSystem {
public:
    // A move in the parent's space has a kind of its own: the walk tells it by one read.
    enum class Kind : std::uint8_t {
        LOCAL_MOVE, MOVE, PATH, SCALE, PUNCH_SCALE, SHAKE_ROTATION, ROTATE, VALUE
    };

    TweenHandle MoveTo(GameObject* object, Vec3 target, TweenOptions options);
    // Along the points in order, at even speed over the path's length.
    TweenHandle MovePath(GameObject* object, std::vector<Vec3> path, TweenOptions options);
    TweenHandle ScaleTo(GameObject* object, Vec3 target, TweenOptions options);
    // Overshoots the scale by `amount` and springs back to where it started.
    TweenHandle PunchScale(GameObject* object, Vec3 amount, TweenOptions options);
    // Shakes the z rotation by up to `degrees`, dying down to where it started.
    TweenHandle ShakeRotation(GameObject* object, float degrees, TweenOptions options);
    TweenHandle RotateTo(GameObject* object, float degrees, TweenOptions options);
    TweenHandle ValueTo(GameObject* object, float from, float to, std::function<void(float)> onUpdate,
                        TweenOptions options);

    void Stop(GameObject* object, std::string_view name);
    void StopAll(GameObject* object);
    void Stop(TweenHandle tween);
    bool IsRunning(GameObject* object, std::string_view name) const;
    bool IsRunning(TweenHandle tween) const;
    std::size_t Count() const;
    // Seconds until the next tween starts (its delay is over) or ends; looping tweens
    // never end. +infinity when there is none.
    double NextEventIn() const;

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    // The fields every frame's walk reads come first and share one cache line; the rest
    // is read when the tween starts, ends or is looked up.
    struct alignas(64) State {
        Ref<GameObject> object;
        Vec3 from, to;
        float elapsed = 0;   // includes the delay
        float eventAt = 0;   // the elapsed time of its next start or end; infinity for none
        float delay = 0;
        float duration = 0;  // of one pass, never zero
        Kind kind = Kind::LOCAL_MOVE;
        Ease ease = Ease::LINEAR;
        LoopType loop = LoopType::NONE;
        bool isLocal = false;
        bool ignoreTimeScale = false;
        bool started = false;
        bool finished = false;

        std::uint64_t id = 0;
        std::uint64_t objectBit = 0;  // its object's bit in tweenedObjects; 0 for none
        State* nextSpare = nullptr;   // the next in the list of spare states, while this one is in it
        const char* name = nullptr;
        Callback<void()> onStart;
        Callback<void()> onComplete;
        std::function<void(float)> onUpdate;
        std::vector<Vec3> path;
        std::vector<float> pathLengths;  // cumulative
    };
    TweenHandle Add(Kind kind, GameObject* object, Vec3 to, TweenOptions&& options);
    State& NewState();
    bool MayHaveTweens(const GameObject* object) const;
    void Start(State& s, GameObject& object);
    void CapturePath(State& s, GameObject& object);
    void Apply(State& s, GameObject& object, float t);
    void ApplyAnyKind(State& s, GameObject& object, float t, float eased);
    void Finish(State& s);
    // Drops the tweens that ended in the last walk, keeping their states for the next ones.
    void Compact(std::size_t walked);

    // In start order. Tweens started during Update are appended and first updated in the
    // next one.
    std::vector<State*> tweens;
    State* spare = nullptr;                      // ended states, ready for the next tweens
    std::vector<std::unique_ptr<State>> states;  // every state ever made; none moves or leaves
    // One bit per object slot number modulo 64, set for the objects of the listed tweens:
    // a stop by object whose bit is clear has nothing to look for.
    std::uint64_t tweenedObjects = 0;
    bool holdsEnded = false;  // some tween in the list has finished
    std::uint64_t nextId = 1;
};

}  // namespace engine
