#pragma once
// The slot table behind engine objects and their weak handles. Hot: every object made or
// destroyed and every Ref read passes here.
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace engine {

// Every GameObject and Component owns a slot in its thread's table; a handle names the slot
// and the generation it was issued for, so a stale handle never reaches a new object.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no object
    bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
// The generation of slot 0 in a table that has no slot yet. Slot 0 is never used and its
// generation is never 0, so the empty handle {0, 0} matches nothing. Never written.
inline constinit std::uint32_t noSlotGenerations[1] = {1};

// The slots of one thread's objects. Acquire and Release both step a slot's generation
// (skipping 0), so a handle taken earlier no longer matches once its object died, even if
// the slot is reused. The storage behind the table grows out of line and is never given back
// while the process runs: every handle names a slot that exists. Inline: every object made
// and destroyed passes here.
struct SlotTable {
    // The current generation of every slot. It changes when a slot's object is created and
    // again when it dies, so a handle matches only while its object lives.
    std::uint32_t* generations = noSlotGenerations;
    // A stack of free slots in its first `freeCount` entries, with room for every slot, so
    // Release, run by every destructor, never allocates.
    std::uint32_t* freeSlots = nullptr;
    std::size_t freeCount = 0;
    std::size_t freeCapacity = 0;

    void Step(std::uint32_t index) {
        if (++generations[index] == 0) generations[index] = 1;
    }
    ObjectHandle Acquire() {
        if (freeCount == 0) AddSlot();
        const std::uint32_t index = freeSlots[--freeCount];
        Step(index);
        return {index, generations[index]};
    }
    // Out of line: the table's growth would otherwise weigh on every Acquire.
    [[gnu::noinline]] void AddSlot();
    void Release(ObjectHandle h) {
        Step(h.index);
        assert(freeCount < freeCapacity && "a slot released twice");
        freeSlots[freeCount++] = h.index;
    }
};
// One table per thread, so that engines on several threads each keep their own objects; an
// object and the handles to it stay on the thread that made it. Constant-initialised and
// trivially destructible: a read is one thread-local load, the table is there before any
// dynamic initialisation and never destroyed, so objects made or destroyed by other globals
// still find it.
inline constinit thread_local SlotTable slots;

}  // namespace detail
}  // namespace engine
