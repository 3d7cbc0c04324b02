#include "engine/detail/slot_table.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::detail {

namespace {

// The memory behind a thread's table.
struct SlotStorage {
    std::vector<std::uint32_t> generations{1};  // slot 0, never used, has generation 1
    std::vector<std::uint32_t> freeSlots;       // as many entries as slots
    std::size_t freeCount = 0;                  // kept here while no thread uses it
};

// Every storage ever made, so that none is lost, and those whose thread ended with all its
// objects gone, for the next thread to take over: a stale handle of the old thread names a
// slot whose generation has moved on, so it matches nothing there either. Made once and
// never destroyed: a storage outlives every static object.
struct Storages {
    std::mutex mutex;
    std::vector<std::unique_ptr<SlotStorage>> all;
    std::vector<SlotStorage*> idle;
};

Storages& TheStorages() {
    static Storages* const storages = new Storages;
    return *storages;
}

// The storage of this thread's table, handed on at the thread's end when no object of the
// thread is left. Otherwise it stays with the objects, which may still be destroyed later.
struct ThreadStorage {
    SlotStorage* storage = nullptr;
    ~ThreadStorage() {
        if (!storage || slots.freeCount + 1 != storage->generations.size()) return;
        storage->freeCount = slots.freeCount;
        Storages& storages = TheStorages();
        const std::lock_guard lock(storages.mutex);
        storages.idle.push_back(storage);
    }
};
thread_local ThreadStorage threadStorage;

SlotStorage* TakeStorage() {
    Storages& storages = TheStorages();
    const std::lock_guard lock(storages.mutex);
    if (!storages.idle.empty()) {
        SlotStorage* storage = storages.idle.back();
        storages.idle.pop_back();
        return storage;
    }
    return storages.all.emplace_back(std::make_unique<SlotStorage>()).get();
}

}  // namespace

void SlotTable::AddSlot() {
    SlotStorage*& storage = threadStorage.storage;
    if (!storage) {
        // The thread's first object: a storage left by an ended thread may already have
        // free slots.
        storage = TakeStorage();
        generations = storage->generations.data();
        freeSlots = storage->freeSlots.data();
        freeCount = storage->freeCount;
        freeCapacity = storage->freeSlots.size();
        if (freeCount > 0) return;
    }
    storage->freeSlots.push_back(0);
    storage->generations.push_back(0);
    generations = storage->generations.data();
    freeSlots = storage->freeSlots.data();
    freeCapacity = storage->freeSlots.size();
    freeSlots[freeCount++] = static_cast<std::uint32_t>(storage->generations.size() - 1);
}

}  // namespace engine::detail
