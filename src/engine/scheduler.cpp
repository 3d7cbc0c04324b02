/*
 * Runs routines in reusable slots and files an entry in a list for each wait. Start runs a routine
 * up to its first wait; the awaitables reach the Wait methods through the detail functions, and
 * the Resume methods later pick up what is due. A chain of awaited routines shares one task, whose
 * current handle is the frame to resume. Stopping a routine leaves its entries in the lists, where
 * their id and serial no longer match and they are skipped.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {

namespace {
RoutineTask& TaskOf(Routine::Handle h) {
    // Start sets this pointer on the outermost routine, and awaiting copies it to the inner one.
    assert(h.promise().task && "a routine waited without being started");
    return *h.promise().task;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
    // Control passes straight to the awaiting routine, within the same resume call. Only the
    // outermost routine has no continuation, and its end finishes the task.
    if (promise.continuation) return promise.continuation;
    if (promise.task) promise.task->done = true;
    return std::noop_coroutine();
}

namespace detail {
void SuspendOnTime(Routine::Handle h, double seconds, bool realtime) {
    auto& task = TaskOf(h);
    task.scheduler->WaitTime(task, h, seconds, realtime);
}
void SuspendOnFrame(Routine::Handle h, int kind) {
    auto& task = TaskOf(h);
    task.scheduler->WaitFrame(task, h, kind);
}
void SuspendOnPredicate(Routine::Handle h, std::function<bool()> predicate) {
    auto& task = TaskOf(h);
    task.scheduler->WaitPredicate(task, h, std::move(predicate));
}
void SuspendOnCounter(Routine::Handle h, const int& counter, double interval) {
    auto& task = TaskOf(h);
    task.scheduler->WaitCounter(task, h, counter, interval);
}
}  // namespace detail

Scheduler::~Scheduler() {
    // Frames are destroyed, running their locals' destructors; nothing resumes.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->id != 0) Destroy(*slots[i]);
}

// The low 32 bits of an id are the slot and the high 32 its generation: generation 2 in slot 5 is
// 2 << 32 | 5. Once a slot is reused, an old id no longer matches.
RoutineTask* Scheduler::Find(std::uint64_t id) const {
    const auto index = static_cast<std::uint32_t>(id);
    if (id == 0 || index >= slots.size()) return nullptr;
    auto* task = slots[index].get();
    return task->id == id ? task : nullptr;
}

RoutineTask& Scheduler::NewTask() {
    std::uint32_t index;
    if (freeSlots.empty()) {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back(std::make_unique<RoutineTask>());
    } else {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    auto& task = *slots[index];
    if (++task.generation == 0) task.generation = 1;  // a live id is never 0
    task.id = std::uint64_t{task.generation} << 32 | index;
    return task;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto& task = NewTask();
    task.scheduler = this;
    task.root = handle;
    task.current = handle;
    task.owner = owner;
    // The plain pointer records that there was an owner, the reference whether it still exists;
    // ResumeList needs both to tell an ownerless routine from an orphaned one.
    task.ownerRef = owner;
    handle.promise().task = &task;
    // The routine may end during its first run, which clears the task, so the id is copied and
    // listed with the owner beforehand.
    const auto id = task.id;
    if (owner) owner->ownedRoutines.push_back(id);
    Resume(task);
    return RoutineHandle{id};
}

void Scheduler::Resume(RoutineTask& task) {
    // While this is set, Stop only marks the task, because a coroutine frame must not be destroyed
    // while it executes.
    task.running = true;
    task.current.resume();
    // The task may have been stopped from inside; it still holds its slot because Stop
    // defers destruction of a running task.
    task.running = false;
    if (task.done || task.cancelled) Destroy(task);
}

void Scheduler::Destroy(RoutineTask& task) {
    // The slot is free before the frame goes, so destructors in the frame that stop or
    // start routines never reach this task. The predicate is released after the frame.
    const auto root = task.root;
    const auto ownerRef = task.ownerRef;
    auto predicate = std::move(task.predicate);
    const auto id = task.id;
    const auto generation = task.generation;
    task = RoutineTask{};
    // The generation survives the reset, so the next user of the slot gets a different id.
    task.generation = generation;
    freeSlots.push_back(static_cast<std::uint32_t>(id));
    if (auto* owner = ownerRef.get()) {
        auto& owned = owner->ownedRoutines;
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    }
    // Destroying the outermost frame also ends the routines it awaits, since each is held by a
    // Routine object whose destructor destroys its frame.
    root.destroy();
}

void Scheduler::Stop(RoutineHandle routine) {
    auto* task = Find(routine.id);
    if (!task) return;
    if (task->running) {
        task->cancelled = true;
        return;
    }
    Destroy(*task);
}

void Scheduler::StopOwned(Component& owner) {
    // A copy, because Destroy erases ids from the owner's list while this loop runs.
    auto owned = owner.ownedRoutines;
    for (auto id : owned) Stop(RoutineHandle{id});
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    const auto* task = Find(routine.id);
    // A routine stopped from inside counts as ended at once, though its code still runs to the
    // next wait.
    return task && !task->cancelled && !task->done;
}

// Raising the serial makes any earlier entry of this task stale. The sequence number is shared by
// all lists, so waits of different kinds can be put in one order.
Scheduler::Entry Scheduler::MakeEntry(RoutineTask& task, std::coroutine_handle<> h) {
    task.current = h;
    ++task.waitSerial;
    return Entry{nextSeq++, task.id, task.waitSerial};
}

// Moves due entries out and closes the gaps in one pass, keeping the rest in order. The earliest
// due time is rebuilt from what stays, and is infinite when nothing does.
inline void Scheduler::TimedWaits::TakeDue(double now, std::vector<Entry>& ready) {
    earliest = std::numeric_limits<double>::infinity();
    auto kept = list.begin();
    for (const Timed& timed : list) {
        if (timed.due <= now + kTimeEpsilon) {
            ready.emplace_back(timed.entry);
        } else {
            earliest = std::min(earliest, timed.due);
            *kept++ = timed;
        }
    }
    list.erase(kept, list.end());
}

void Scheduler::WaitTime(RoutineTask& task, std::coroutine_handle<> h, double seconds, bool realtime) {
    const auto entry = MakeEntry(task, h);
    if (realtime)
        realtimeWaits.Add({time.unscaledTime + seconds, entry});
    else
        scaledWaits.Add({time.time + seconds, entry});
}

void Scheduler::WaitFrame(RoutineTask& task, std::coroutine_handle<> h, int kind) {
    auto entry = MakeEntry(task, h);
    switch (kind) {
        case detail::NEXT_FRAME: nextFrame.push_back(entry); break;
        case detail::END_OF_FRAME: endOfFrame.push_back(entry); break;
        default: fixedStep.push_back(entry); break;
    }
}

void Scheduler::WaitPredicate(RoutineTask& task, std::coroutine_handle<> h, std::function<bool()> predicate) {
    task.predicate = std::move(predicate);
    // The entry holds only numbers; the predicate stays in the task, so stopping the routine
    // releases it too.
    predicates.push_back(MakeEntry(task, h));
}

void Scheduler::WaitCounter(RoutineTask& task, std::coroutine_handle<> h, const int& counter, double interval) {
    task.current = h;
    // Kept by address and read again at each poll, so the counter must outlive the wait.
    task.polledCounter = &counter;
    task.pollInterval = interval;
    Poll(task);
}

// One look at a polled counter, where the routine's own loop would look: a count still up
// waits another interval, a count down waits for the end of the frame.
inline void Scheduler::Poll(RoutineTask& task) {
    // With an interval of 0.5, a count still up at time 10 is looked at again once game time
    // reaches 10.5.
    if (*task.polledCounter > 0) {
        WaitTime(task, task.current, task.pollInterval, false);
        return;
    }
    // Cleared first, so that the end-of-frame entry resumes the routine instead of polling again.
    task.polledCounter = nullptr;
    WaitFrame(task, task.current, detail::END_OF_FRAME);
}

RoutineTask* Scheduler::Live(const Entry& e) const {
    auto* task = Find(e.task);
    return task && !task->cancelled && task->waitSerial == e.serial ? task : nullptr;
}

void Scheduler::AddBuffer() { buffers.push_back(std::make_unique<std::vector<Entry>>()); }

// Buffers are taken and returned like a stack, so nested calls each get their own. Clearing keeps
// the capacity for later frames.
void Scheduler::ReturnBuffer(std::vector<Entry>& buffer) {
    assert(&buffer == buffers[buffersTaken - 1].get());
    buffer.clear();
    --buffersTaken;
}

void Scheduler::ResumeList(std::vector<Entry>& ready) {
    // Lists filled only as routines begin waiting are in order already.
    const auto bySeq = [](const Entry& a, const Entry& b) { return a.seq < b.seq; };
    // Entries gathered from several lists can be out of order: 7 from one and 3 from another must
    // resume as 3, then 7.
    if (!std::is_sorted(ready.begin(), ready.end(), bySeq)) std::sort(ready.begin(), ready.end(), bySeq);
    for (auto& e : ready) {
        auto* task = Live(e);
        // A routine resumed earlier in this loop may have stopped this one.
        if (!task) continue;
        // An owner that went away ends its routines without resuming them.
        if (task->owner && !task->ownerRef) {
            Destroy(*task);
            continue;
        }
        if (task->polledCounter) {
            Poll(*task);
            continue;
        }
        if (task->predicate) task->predicate = nullptr;
        Resume(*task);
    }
}

void Scheduler::ResumeFrameWaits() {
    const bool scaledDue = scaledWaits.IsDue(time.time);
    const bool realtimeDue = realtimeWaits.IsDue(time.unscaledTime);
    // ResumeList puts them in the order they began waiting.
    auto& ready = TakeBuffer();
    // Swapping empties the list first, so a routine that waits for the next frame again isn't
    // resumed twice in this one.
    ready.swap(nextFrame);
    if (scaledDue) scaledWaits.TakeDue(time.time, ready);
    if (realtimeDue) realtimeWaits.TakeDue(time.unscaledTime, ready);
    if (!predicates.empty()) {
        auto& waiting = TakeBuffer();
        waiting.swap(predicates);
        // Predicates are tested before any routine in the ready list resumes. One that doesn't
        // hold goes back with its old entry, and so keeps its place in the order for the frame in
        // which it does.
        for (auto& e : waiting) {
            auto* task = Live(e);
            if (!task) continue;
            if (task->predicate && task->predicate())
                ready.push_back(e);
            else
                predicates.push_back(e);
        }
        ReturnBuffer(waiting);
    }
    ResumeList(ready);
    ReturnBuffer(ready);
}

void Scheduler::ResumeAll(std::vector<Entry>& waiting) {
    auto& ready = TakeBuffer();
    // Routines that wait on the same list again land in the emptied one and run at the next call;
    // otherwise a loop of such waits would never let this call end.
    ready.swap(waiting);
    ResumeList(ready);
    ReturnBuffer(ready);
}

}  // namespace engine
