#pragma once
// Tweens: timed changes of an object's position, scale, rotation or of any value, with
// ease and loop types, start and completion callbacks and a name to stop them by. A
// tween is owned by its object and silently ends with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class Ease : std::uint8_t { LINEAR, OUT_BACK, IN_BACK, IN_QUAD, OUT_QUAD, IN_OUT_QUAD, OUT_CUBIC, IN_OUT_SINE, OUT_BOUNCE };
enum class LoopType : std::uint8_t { NONE, LOOP, PING_PONG };

float Evaluate(Ease ease, float t);

struct TweenOptions {
    float time = 1;            // seconds for one pass
    float delay = 0;           // seconds before the first pass
    Ease ease = Ease::LINEAR;
    LoopType loop = LoopType::NONE;
    const char* name = nullptr;  // for Stop(object, name); a string that outlives the tween, as a literal does
    bool isLocal = false;      // move in the parent's space instead of world space
    bool ignoreTimeScale = false;
    std::function<void()> onStart;
    std::function<void()> onComplete;  // once, when a non-looping tween ends
};

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenSystem {
public:
    enum class Kind : std::uint8_t { MOVE, PATH, SCALE, PUNCH_SCALE, SHAKE_ROTATION, ROTATE, VALUE };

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
        Kind kind = Kind::MOVE;
        Ease ease = Ease::LINEAR;
        LoopType loop = LoopType::NONE;
        bool isLocal = false;
        bool ignoreTimeScale = false;
        bool started = false;
        bool finished = false;

        std::uint64_t id = 0;
        const char* name = nullptr;
        std::function<void()> onStart;
        std::function<void()> onComplete;
        std::function<void(float)> onUpdate;
        std::vector<Vec3> path;
        std::vector<float> pathLengths;  // cumulative
    };
    State& Add(Kind kind, GameObject* object, TweenOptions&& options);
    void Start(State& s, GameObject& object);
    void Capture(State& s, GameObject& object);
    void Apply(State& s, GameObject& object, float t);
    void ApplyAnyKind(State& s, GameObject& object, float t, float eased);
    void Finish(State& s);
    void Compact(std::size_t walked);
    // Keeps an ended tween's state for the next one, dropping what it holds on to.
    void Release(std::unique_ptr<State> state);

    // In start order. A state keeps its address while it runs: tweens started during
    // Update are appended and first updated in the next one.
    std::vector<std::unique_ptr<State>> tweens;
    std::vector<std::unique_ptr<State>> spare;
    bool holdsEnded = false;  // some tween in the list has finished
    std::uint64_t nextId = 1;
};

}  // namespace engine
