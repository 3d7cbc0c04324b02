/*
 * Runs tweens by walking a list of pooled states on each Update. The calls that start a tween go
 * through Add, which fills a spare or new state and appends it; Update advances its clock, calls
 * Start once the delay is over and writes values through Apply. Stopping or completing only marks
 * a state finished, and Compact takes the marked ones out after the walk, so callbacks can start
 * and stop tweens while the list is being walked.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

// Maps progress from 0 to 1 onto eased progress with the same two ends. In between, the back eases
// leave that range: at t = 0.5 OUT_BACK gives about 1.088 and IN_BACK about -0.088.
float Evaluate(Ease ease, float t) {
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::LINEAR: return t;
        case Ease::OUT_BACK: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::IN_BACK: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::IN_QUAD: return t * t;
        case Ease::OUT_QUAD: return 1 - (1 - t) * (1 - t);
        case Ease::IN_OUT_QUAD: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OUT_CUBIC: return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::IN_OUT_SINE: return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        case Ease::OUT_BOUNCE: {
            // Four arcs that meet at 1: at t = 1 / 2.75 the first gives 1 and the second 0.25 +
            // 0.75. The comma makes each shift of t happen before the product reads it.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
            if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
            return t -= 2.625f / d, n * t * t + 0.984375f;
        }
    }
    return t;
}

constexpr float kNever = std::numeric_limits<float>::infinity();

namespace {
// Objects 64 slots apart share a bit (3 and 67 both get bit 3), so a set bit means maybe and a
// clear one means no.
std::uint64_t SlotBit(const GameObject& object) { return std::uint64_t{1} << object.handle().index % 64; }
}  // namespace

// States are reused: a move starts and ends tweens by the dozen, and a fresh state is large.
// Built inline in each of the calls that start a tween, as those are called by the dozen too.
[[gnu::always_inline]] inline TweenHandle TweenSystem::Add(Kind kind, GameObject* object, Vec3 to,
                                                           TweenOptions&& options) {
    // A reused state still holds old values, so the fields are set one by one. Compact has emptied
    // the callbacks and path; `from` and pathLengths are filled later by whichever kind needs
    // them.
    State& s = spare ? *spare : NewState();
    // A new state is made only when the list is empty, and its null nextSpare keeps it empty.
    spare = s.nextSpare;
    s.object = object;
    s.objectBit = object ? SlotBit(*object) : 0;
    tweenedObjects |= s.objectBit;
    s.to = to;
    s.elapsed = 0;
    s.eventAt = options.delay;
    s.delay = options.delay;
    // Update divides by the duration, so a time of 0 becomes a microsecond.
    s.duration = std::max(options.time, 1e-6f);
    s.kind = kind;
    s.ease = options.ease;
    s.loop = options.loop;
    s.isLocal = options.isLocal;
    s.ignoreTimeScale = options.ignoreTimeScale;
    s.started = s.finished = false;
    // Ids start at 1 and are not tied to the state, so a default handle matches nothing and an old
    // one cannot match a reused state.
    s.id = nextId++;
    s.name = options.name;
    s.onStart = std::move(options.onStart);
    s.onComplete = std::move(options.onComplete);
    tweens.push_back(&s);
    return {s.id};
}

// Out of line, as it is rare: made once and then reused.
TweenSystem::State& TweenSystem::NewState() { return *states.emplace_back(std::make_unique<State>()); }

bool TweenSystem::MayHaveTweens(const GameObject* object) const {
    // The null object stands for every dead one: no bit tells those.
    return !object || (tweenedObjects & SlotBit(*object));
}

// Safe to repeat, and removes nothing: the state stays listed until Compact, so the walk's
// references hold. The infinite eventAt keeps it out of NextEventIn.
void TweenSystem::Finish(State& s) {
    s.finished = true;
    s.eventAt = kNever;
    holdsEnded = true;
}

TweenHandle TweenSystem::MoveTo(GameObject* object, Vec3 target, TweenOptions options) {
    return Add(options.isLocal ? Kind::LOCAL_MOVE : Kind::MOVE, object, target, std::move(options));
}

TweenHandle TweenSystem::MovePath(GameObject* object, std::vector<Vec3> path, TweenOptions options) {
    TweenHandle tween = Add(Kind::PATH, object, {}, std::move(options));
    // Add has just appended this tween, so it is the last one. CapturePath later puts the object's
    // own position in front of these points.
    tweens.back()->path = std::move(path);
    return tween;
}

TweenHandle TweenSystem::ScaleTo(GameObject* object, Vec3 target, TweenOptions options) {
    return Add(Kind::SCALE, object, target, std::move(options));
}

TweenHandle TweenSystem::PunchScale(GameObject* object, Vec3 amount, TweenOptions options) {
    // Here `to` holds an offset from the starting scale, not a target.
    return Add(Kind::PUNCH_SCALE, object, amount, std::move(options));
}

TweenHandle TweenSystem::ShakeRotation(GameObject* object, float degrees, TweenOptions options) {
    return Add(Kind::SHAKE_ROTATION, object, {0, 0, degrees}, std::move(options));
}

TweenHandle TweenSystem::RotateTo(GameObject* object, float degrees, TweenOptions options) {
    return Add(Kind::ROTATE, object, {0, 0, degrees}, std::move(options));
}

// The object only sets the lifetime: if it is null or dies, the next Update ends the tween without
// calling onUpdate or onComplete.
TweenHandle TweenSystem::ValueTo(GameObject* object, float from, float to, std::function<void(float)> onUpdate,
                                 TweenOptions options) {
    TweenHandle tween = Add(Kind::VALUE, object, {to, 0, 0}, std::move(options));
    State& s = *tweens.back();
    s.from = {from, 0, 0};
    s.onUpdate.swap(onUpdate);
    return tween;
}

namespace {
// The null check must come first, as comparing a string_view with a null pointer is undefined.
bool Named(const char* tweenName, std::string_view name) { return tweenName && name == tweenName; }
}  // namespace

// A stopped tween leaves the object where it is and does not call onComplete.
void TweenSystem::Stop(GameObject* object, std::string_view name) {
    if (!MayHaveTweens(object)) return;
    for (auto& s : tweens)
        if (s->object.get() == object && Named(s->name, name)) Finish(*s);
}

void TweenSystem::StopAll(GameObject* object) {
    if (!MayHaveTweens(object)) return;
    for (auto& s : tweens)
        if (s->object.get() == object) Finish(*s);
}

void TweenSystem::Stop(TweenHandle tween) {
    for (auto& s : tweens)
        if (s->id == tween.id) Finish(*s);
}

bool TweenSystem::IsRunning(GameObject* object, std::string_view name) const {
    if (!MayHaveTweens(object)) return false;
    for (auto& s : tweens)
        if (!s->finished && s->object.get() == object && Named(s->name, name)) return true;
    return false;
}

bool TweenSystem::IsRunning(TweenHandle tween) const {
    for (auto& s : tweens)
        if (s->id == tween.id) return !s->finished && s->object;
    return false;
}

// A tween whose object has died still counts until Update marks it, while IsRunning already denies
// it.
std::size_t TweenSystem::Count() const {
    std::size_t n = 0;
    for (auto& s : tweens) n += !s->finished;
    return n;
}

// With a delay of 0.5 and a time of 1, a tween at 0.2 gives 0.3 until its start; at 0.6, once
// started, it gives 0.9 until its end. The seconds are on each tween's own clock, scaled or not.
double TweenSystem::NextEventIn() const {
    // The least float widened is the least of the floats widened.
    float next = kNever;
    for (const State* s : tweens) next = std::min(next, s->eventAt - s->elapsed);
    return next;
}

// Start values are taken when the tween begins (after its delay), as the object may
// have moved in between.
inline void TweenSystem::Start(State& s, GameObject& o) {
    s.started = true;
    // Must be set before onStart runs: if that stops the tween, the infinity from Finish has to
    // stand.
    s.eventAt = s.loop == LoopType::NONE ? s.delay + s.duration : kNever;
    switch (s.kind) {
        case Kind::LOCAL_MOVE: s.from = o.localPosition; break;
        case Kind::MOVE: s.from = o.position(); break;
        case Kind::PATH: CapturePath(s, o); break;
        case Kind::SCALE:
        case Kind::PUNCH_SCALE: s.from = o.localScale; break;
        case Kind::SHAKE_ROTATION:
        case Kind::ROTATE: s.from = {0, 0, o.localRotation}; break;
        case Kind::VALUE: break;
    }
    if (s.onStart) s.onStart();
}

// Leaves path and pathLengths equally long. From (0,0,0) through (3,0,0) and (3,4,0) the lengths
// are 0, 3, 7.
void TweenSystem::CapturePath(State& s, GameObject& o) {
    auto start = s.isLocal ? o.localPosition : o.position();
    s.path.insert(s.path.begin(), start);
    float total = 0;
    s.pathLengths.assign(1, 0.f);
    for (std::size_t i = 1; i < s.path.size(); ++i)
        s.pathLengths.push_back(total += (s.path[i] - s.path[i - 1]).Length());
}

// `e` is `t` eased.
void TweenSystem::ApplyAnyKind(State& s, GameObject& o, float t, float e) {
    auto setPosition = [&](Vec3 p) {
        if (s.isLocal)
            o.localPosition = p;
        else
            o.SetPosition(p);
    };
    switch (s.kind) {
        case Kind::LOCAL_MOVE: o.localPosition = Lerp(s.from, s.to, e); break;
        case Kind::MOVE: o.SetPosition(Lerp(s.from, s.to, e)); break;
        case Kind::PATH: {
            // The path holds at least the start point, so back() is valid; the total is 0 when no
            // other point differs from it.
            float total = s.pathLengths.back();
            if (total <= 0) {
                setPosition(s.path.back());
                break;
            }
            // Clamped, so eases that overshoot stop at the path's ends.
            float d = Clamp01(e) * total;
            // Finds the segment that holds d. With lengths 0, 3, 7 and e = 0.5, d is 3.5, i
            // becomes 2 and f is 0.5 / 4 = 0.125.
            std::size_t i = 1;
            while (i + 1 < s.path.size() && s.pathLengths[i] < d) ++i;
            float seg = s.pathLengths[i] - s.pathLengths[i - 1];
            float f = seg > 0 ? (d - s.pathLengths[i - 1]) / seg : 1;
            setPosition(Lerp(s.path[i - 1], s.path[i], f));
            break;
        }
        case Kind::SCALE: o.localScale = Lerp(s.from, s.to, e); break;
        // Uses the plain t, so the ease has no effect. The wave is about 0.83 at t = 1/6 and -0.5
        // at t = 0.5, so the scale also dips to the other side.
        case Kind::PUNCH_SCALE: {
            // A damped spring: out to the amount and back, settling at the start.
            float wave = std::sin(t * std::numbers::pi_v<float> * 3) * (1 - t);
            o.localScale = t >= 1 ? s.from : s.from + s.to * wave;
            break;
        }
        case Kind::SHAKE_ROTATION: {
            float wave = std::sin(t * std::numbers::pi_v<float> * 8) * (1 - t);
            o.localRotation = t >= 1 ? s.from.z : s.from.z + s.to.z * wave;
            break;
        }
        // Interpolates the plain numbers: from 350 to 10 it turns back through 340 degrees, not on
        // through 20.
        case Kind::ROTATE: o.localRotation = Lerp(s.from.z, s.to.z, e); break;
        case Kind::VALUE:
            if (s.onUpdate) s.onUpdate(Lerp(s.from.x, s.to.x, e));
            break;
    }
}

// Local moves and scales, what pieces are moved by, take a shortcut.
inline void TweenSystem::Apply(State& s, GameObject& o, float t) {
    const float e = s.ease == Ease::LINEAR ? t : Evaluate(s.ease, t);
    if (s.kind == Kind::LOCAL_MOVE)
        o.localPosition = Lerp(s.from, s.to, e);
    else if (s.kind == Kind::SCALE)
        o.localScale = Lerp(s.from, s.to, e);
    else
        ApplyAnyKind(s, o, t, e);
}

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    const float steps[2] = {deltaTime, unscaledDeltaTime};  // by ignoreTimeScale
    // Fixed before the walk, so tweens added by callbacks wait for the next Update. Adding may
    // reallocate the list, but `s` refers to a heap state that does not move.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may start tweens (appended past `count`) but never remove one.
        State& s = *tweens[i];
        if (s.finished) continue;
        GameObject* object = s.object.get();
        if (!object) {
            Finish(s);
            continue;
        }
        s.elapsed += steps[s.ignoreTimeScale];
        if (s.elapsed < s.delay) continue;
        if (!s.started) {
            Start(s, *object);
            // onStart may have stopped this tween or destroyed its object, so both are checked
            // again before `object` is written to.
            if (s.finished || !s.object) continue;
        }
        float run = (s.elapsed - s.delay) / s.duration;
        if (s.loop == LoopType::NONE) [[likely]] {
            // Capped so that a late frame still lands on the end value.
            Apply(s, *object, std::min(run, 1.f));
            if (run >= 1) {
                // Marked before the callback, so onComplete already sees this tween as not
                // running.
                Finish(s);
                // Called in place: the state stays put until the walk is over.
                if (s.onComplete) s.onComplete();
            }
        } else if (s.loop == LoopType::LOOP) {
            Apply(s, *object, run - std::floor(run));
        } else {
            // Even passes run forward and odd ones back: a run of 1.4 gives 0.6 and a run of 2.3
            // gives 0.3.
            float phase = std::fmod(run, 2.f);
            Apply(s, *object, phase <= 1 ? phase : 2 - phase);
        }
    }
    if (holdsEnded) Compact(count);
}

// Ended tweens leave; those started during the last walk stay for their first update,
// even if already stopped.
void TweenSystem::Compact(std::size_t walked) {
    holdsEnded = false;
    tweenedObjects = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        State* s = tweens[i];
        if (s->finished) {
            if (i < walked) {
                // Emptied now rather than at reuse, so that whatever the callbacks captured is
                // released when the tween leaves.
                s->onStart.Reset();
                s->onComplete.Reset();
                s->onUpdate = nullptr;
                s->path.clear();
                s->nextSpare = spare;
                spare = s;
                continue;
            }
            holdsEnded = true;
        }
        // Uses the stored bit, as the object itself may be gone by now.
        tweenedObjects |= s->objectBit;
        // `kept` never passes `i`, so no unread entry is overwritten and the start order holds.
        tweens[kept++] = s;
    }
    tweens.resize(kept);
}

}  // namespace engine
