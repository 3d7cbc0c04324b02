#include "engine/scheduler.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-9;  // frame times add up in binary fractions
RoutineTask& TaskOf(Routine::Handle h) {
    assert(h.promise().task && "a routine waited without being started");
    return *h.promise().task;
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& promise = h.promise();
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
}  // namespace detail

Scheduler::~Scheduler() {
    // Frames are destroyed, running their locals' destructors; nothing resumes.
    auto ids = std::vector<std::uint64_t>();
    for (auto& [id, task] : tasks) ids.push_back(id);
    for (auto id : ids) Destroy(id);
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    auto handle = routine.Release();
    if (!handle) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId++;
    task->scheduler = this;
    task->root = handle;
    task->current = handle;
    task->owner = owner;
    task->ownerRef = owner;
    handle.promise().task = task.get();
    auto id = task->id;
    auto& ref = *task;
    tasks.emplace(id, std::move(task));
    if (owner) owner->ownedRoutines.push_back(id);
    Resume(ref);
    return RoutineHandle{id};
}

void Scheduler::Resume(RoutineTask& task) {
    auto id = task.id;
    task.running = true;
    task.current.resume();
    // The task may have been stopped from inside; it is still in the table because
    // Stop defers destruction of a running task.
    task.running = false;
    if (task.done || task.cancelled) Destroy(id);
}

void Scheduler::Destroy(std::uint64_t id) {
    auto it = tasks.find(id);
    if (it == tasks.end()) return;
    auto task = std::move(it->second);
    tasks.erase(it);
    if (auto* owner = task->ownerRef.get()) {
        auto& owned = owner->ownedRoutines;
        owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
    }
    task->root.destroy();
}

void Scheduler::Stop(RoutineHandle routine) {
    auto it = tasks.find(routine.id);
    if (it == tasks.end()) return;
    if (it->second->running) {
        it->second->cancelled = true;
        return;
    }
    Destroy(routine.id);
}

void Scheduler::StopOwned(Component& owner) {
    auto owned = owner.ownedRoutines;
    for (auto id : owned) Stop(RoutineHandle{id});
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    auto it = tasks.find(routine.id);
    return it != tasks.end() && !it->second->cancelled && !it->second->done;
}

Scheduler::Entry Scheduler::MakeEntry(RoutineTask& task, std::coroutine_handle<> h) {
    task.current = h;
    ++task.waitSerial;
    return Entry{nextSeq++, task.id, task.waitSerial};
}

void Scheduler::WaitTime(RoutineTask& task, std::coroutine_handle<> h, double seconds, bool realtime) {
    auto entry = MakeEntry(task, h);
    if (realtime)
        realtimeWaits.push({time.unscaledTime + seconds, entry});
    else
        scaledWaits.push({time.time + seconds, entry});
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
    predicates.push_back(MakeEntry(task, h));
}

RoutineTask* Scheduler::Live(const Entry& e) {
    auto it = tasks.find(e.task);
    if (it == tasks.end()) return nullptr;
    auto& task = *it->second;
    if (task.cancelled || task.waitSerial != e.serial) return nullptr;
    return &task;
}

std::vector<Scheduler::Entry> Scheduler::TakeSpareList() {
    if (spareLists.empty()) return {};
    auto list = std::move(spareLists.back());
    spareLists.pop_back();
    return list;
}

void Scheduler::ReturnSpareList(std::vector<Entry>&& list) {
    list.clear();
    spareLists.push_back(std::move(list));
}

void Scheduler::ResumeList(std::vector<Entry>& ready) {
    // Lists filled only as routines begin waiting are in order already.
    const auto bySeq = [](const Entry& a, const Entry& b) { return a.seq < b.seq; };
    if (!std::is_sorted(ready.begin(), ready.end(), bySeq)) std::sort(ready.begin(), ready.end(), bySeq);
    for (auto& e : ready) {
        auto* task = Live(e);
        if (!task) continue;
        // An owner that went away ends its routines without resuming them.
        if (task->owner && !task->ownerRef) {
            Destroy(task->id);
            continue;
        }
        if (task->predicate) task->predicate = nullptr;
        Resume(*task);
    }
}

void Scheduler::ResumeFrame() {
    auto ready = TakeSpareList();
    ready.swap(nextFrame);
    while (!scaledWaits.empty() && scaledWaits.top().due <= time.time + kTimeEpsilon) {
        ready.push_back(scaledWaits.top().entry);
        scaledWaits.pop();
    }
    while (!realtimeWaits.empty() && realtimeWaits.top().due <= time.unscaledTime + kTimeEpsilon) {
        ready.push_back(realtimeWaits.top().entry);
        realtimeWaits.pop();
    }
    auto waiting = TakeSpareList();
    waiting.swap(predicates);
    for (auto& e : waiting) {
        auto* task = Live(e);
        if (!task) continue;
        if (task->predicate && task->predicate())
            ready.push_back(e);
        else
            predicates.push_back(e);
    }
    ReturnSpareList(std::move(waiting));
    ResumeList(ready);
    ReturnSpareList(std::move(ready));
}

void Scheduler::ResumeEndOfFrame() {
    auto ready = TakeSpareList();
    ready.swap(endOfFrame);
    ResumeList(ready);
    ReturnSpareList(std::move(ready));
}

void Scheduler::ResumeFixedStep() {
    auto ready = TakeSpareList();
    ready.swap(fixedStep);
    ResumeList(ready);
    ReturnSpareList(std::move(ready));
}

bool Scheduler::HasFrameWaiters() const {
    return !nextFrame.empty() || !endOfFrame.empty() || !predicates.empty() || !realtimeWaits.empty();
}

double Scheduler::NextDueTime() const {
    return scaledWaits.empty() ? std::numeric_limits<double>::infinity() : scaledWaits.top().due;
}

}  // namespace engine
