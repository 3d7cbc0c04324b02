#pragma once
// Runs the routines of one engine. Timed waits keep their earliest due time at hand, so
// routines that are all still waiting cost nothing per frame. In each resume phase the
// routines whose wait is over resume in the order in which they began waiting.
#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/routine.h"

namespace engine {

struct RoutineTask {
    std::uint64_t id = 0;              // slot index and generation; 0 while the slot is free
    std::uint32_t generation = 0;      // bumps each time the slot is handed out
    Scheduler* scheduler = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> current;   // innermost suspended frame
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    bool done = false;
    bool cancelled = false;
    bool running = false;
    std::uint64_t waitSerial = 0;      // bumps with each wait; stale queue entries are skipped
    std::function<bool()> predicate;
    const int* polledCounter = nullptr;  // a counter poll under way, see PollCounterThenEndOfFrame
    double pollInterval = 0;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle routine);
    void StopOwned(Component& owner);
    bool IsRunning(RoutineHandle routine) const;

    void ResumeFrame() {  // after Update; most frames have nothing to resume and return here
        if (!nextFrame.empty() || !predicates.empty() || scaledWaits.IsDue(time.time) ||
            realtimeWaits.IsDue(time.unscaledTime))
            ResumeFrameWaits();
    }
    void ResumeEndOfFrame() {  // after drawing
        if (!endOfFrame.empty()) ResumeAll(endOfFrame);
    }
    void ResumeFixedStep() {  // after each fixed step
        if (!fixedStep.empty()) ResumeAll(fixedStep);
    }

    std::size_t Count() const { return slots.size() - freeSlots.size(); }
    // True when a routine waits on a frame (next frame, end of frame, a predicate) or on
    // real time. Fixed-step waits follow the fixed clock, which a long frame steps through.
    bool HasFrameWaiters() const {
        return !nextFrame.empty() || !endOfFrame.empty() || !predicates.empty() || !realtimeWaits.list.empty();
    }
    // Earliest due time of a scaled timed wait, or +infinity.
    double NextDueTime() const { return scaledWaits.earliest; }

    // Used by the awaitables.
    void WaitTime(RoutineTask& task, std::coroutine_handle<> h, double seconds, bool realtime);
    void WaitFrame(RoutineTask& task, std::coroutine_handle<> h, int kind);
    void WaitPredicate(RoutineTask& task, std::coroutine_handle<> h, std::function<bool()> predicate);
    void WaitCounter(RoutineTask& task, std::coroutine_handle<> h, const int& counter, double interval);

private:
    struct Entry {
        std::uint64_t seq;
        std::uint64_t task;
        std::uint64_t serial;
    };
    struct Timed {
        double due;
        Entry entry;
    };
    // In the order they began. Few routines wait at once, so a walk over them on a frame
    // when one is due costs less than keeping them ordered.
    struct TimedWaits {
        std::vector<Timed> list;
        double earliest = std::numeric_limits<double>::infinity();  // of `list`'s dues
        static constexpr double kTimeEpsilon = 1e-9;  // frame times add up in binary fractions
        bool IsDue(double now) const { return earliest <= now + kTimeEpsilon; }
        void Add(const Timed& timed) {
            list.push_back(timed);
            earliest = std::min(earliest, timed.due);
        }
        // Moves the waits due by `now` to `ready`.
        void TakeDue(double now, std::vector<Entry>& ready);
    };

    RoutineTask* Find(std::uint64_t id) const;
    RoutineTask* Live(const Entry& e) const;
    RoutineTask& NewTask();
    void Resume(RoutineTask& task);
    void Destroy(RoutineTask& task);
    Entry MakeEntry(RoutineTask& task, std::coroutine_handle<> h);
    void ResumeFrameWaits();
    void ResumeList(std::vector<Entry>& list);
    void Poll(RoutineTask& task);
    void ResumeAll(std::vector<Entry>& waiting);
    // Phases nest, so their buffers are taken and returned like a stack.
    std::vector<Entry>& TakeBuffer() {
        if (buffersTaken == buffers.size()) AddBuffer();
        return *buffers[buffersTaken++];
    }
    void AddBuffer();
    void ReturnBuffer(std::vector<Entry>& buffer);

    const Time& time;
    // Tasks live in reused slots; a routine's id names its slot and the slot's generation,
    // so a stale id never reaches the routine that took the slot over.
    std::vector<std::unique_ptr<RoutineTask>> slots;
    std::vector<std::uint32_t> freeSlots;
    TimedWaits scaledWaits, realtimeWaits;
    std::vector<Entry> nextFrame, endOfFrame, fixedStep, predicates;
    // Work lists of the resume phases, one per depth: a phase entered again from inside a
    // routine takes the next one. Emptied, they keep their capacity, so routines that wait
    // every frame or every fixed step allocate nothing. Each on its own, so a phase's
    // buffer stays where it is while a nested one adds another.
    std::vector<std::unique_ptr<std::vector<Entry>>> buffers;
    std::size_t buffersTaken = 0;
    std::uint64_t nextSeq = 1;
};

}  // namespace engine
