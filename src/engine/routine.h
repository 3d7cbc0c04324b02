#pragma once
// Resumable routines as C++20 coroutines. A routine is lazy: it runs when its owner
// starts it (Component::StartRoutine) or when another routine awaits it, and it waits
// only through the awaitables below, which the engine's scheduler resumes.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/object.h"

namespace engine {

class Scheduler;
struct RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;              // the started routine this frame belongs to
        std::coroutine_handle<> continuation;      // the routine awaiting this one, if any

        // Frames come and go with every started or awaited routine: they share the engine
        // objects' blocks.
        static void* operator new(std::size_t size) { return detail::TakeBlock(size); }
        static void operator delete(void* frame, std::size_t size) { detail::GiveBlock(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h(std::exchange(o.h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h) h.destroy();
            h = std::exchange(o.h, {});
        }
        return *this;
    }
    ~Routine() {
        if (h) h.destroy();
    }

    // Awaiting a routine runs it inside the awaiting one until it ends.
    bool await_ready() const noexcept { return !h || h.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h.promise().task = parent.promise().task;
        h.promise().continuation = parent;
        return h;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(h, {}); }

private:
    explicit Routine(Handle handle) : h(handle) {}
    Handle h;
};

// --- waits -----------------------------------------------------------------------

namespace detail {
void SuspendOnTime(Routine::Handle h, double seconds, bool realtime);
void SuspendOnFrame(Routine::Handle h, int kind);
void SuspendOnPredicate(Routine::Handle h, std::function<bool()> predicate);
void SuspendOnCounter(Routine::Handle h, const int& counter, double interval);
enum FrameWait { NEXT_FRAME = 0, END_OF_FRAME = 1, FIXED_STEP = 2 };
}  // namespace detail

// Resumes on the first frame whose scaled game time reaches now + seconds.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnTime(h, seconds, false); }
    void await_resume() const noexcept {}
};

// Like WaitForSeconds, but on unscaled time (runs through a paused game).
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnTime(h, seconds, true); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the behaviours' Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnFrame(h, detail::NEXT_FRAME); }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after it was drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnFrame(h, detail::END_OF_FRAME); }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed physics step (0.02 s of game time).
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnFrame(h, detail::FIXED_STEP); }
    void await_resume() const noexcept {}
};

// Resumes as  while (counter > 0) co_await WaitForSeconds(interval); co_await EndOfFrame();
// would, at the same times and in the same order. The scheduler re-arms the poll itself, so
// the routine is neither resumed nor given a nested frame while the count is up.
struct PollCounterThenEndOfFrame {
    const int& counter;
    double interval;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOnCounter(h, counter, interval); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (checked after Update) in which the predicate holds.
//
// g++ 12 destroys a lambda that is a temporary inside a co_await expression twice. A
// predicate that captures only pointers, references or numbers is safe to write in place;
// one that captures an object with a destructor (a shared_ptr, a string) must be bound to
// a named awaiter first:  auto ready = WaitUntil([name] { ... });  co_await ready;
// The awaiter itself keeps its predicate behind a plain pointer for the same reason.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> p) : predicate(new std::function<bool()>(std::move(p))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    WaitUntil(WaitUntil&& o) noexcept : predicate(std::exchange(o.predicate, nullptr)) {}

    bool await_ready() {
        if (!(*predicate)()) return false;
        Release();
        return true;
    }
    void await_suspend(Routine::Handle h) {
        auto p = std::move(*predicate);
        Release();
        detail::SuspendOnPredicate(h, std::move(p));
    }
    void await_resume() const noexcept {}

private:
    void Release() {
        delete predicate;
        predicate = nullptr;
    }
    std::function<bool()>* predicate;
};

inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil([p = std::move(p)] { return !p(); });
}

// Waits for a routine started elsewhere (on the current engine) to end or be stopped.
bool IsRoutineRunning(RoutineHandle routine);
inline WaitUntil WaitForRoutine(RoutineHandle routine) {
    return WaitUntil([routine] { return !IsRoutineRunning(routine); });
}

}  // namespace engine
