#pragma once
// The slot table behind engine objects and their weak handles. Hot: every object made or
// destroyed and every Ref read passes here.
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

// Every GameObject and Component owns a slot in one table; a handle names the slot and
// the generation it was issued for, so a stale handle never reaches a new object.
struct ObjectHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no object
    bool operator==(const ObjectHandle&) const = default;
};

namespace detail {
// The current generation of every slot. It changes when a slot's object is created and
// again when it dies, so a handle matches only while its object lives. Slot 0 is never
// used and its generation is never 0, so the empty handle {0, 0} matches nothing.
inline std::vector<std::uint32_t> slotGenerations{1};

// Slots of objects. Acquire and Release both step a slot's generation (skipping 0), so a
// handle taken earlier no longer matches once its object died, even if the slot is reused.
// Inline: every object made and destroyed passes here.
struct SlotTable {
    std::vector<std::uint32_t>& generations;
    // A stack of free slots in its first `freeCount` entries. It grows with the table, so
    // Release, run by every destructor, never allocates.
    std::vector<std::uint32_t> freeSlots;
    std::size_t freeCount = 0;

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
        assert(freeCount < freeSlots.size() && "a slot released twice");
        freeSlots[freeCount++] = h.index;
    }
};
// Built before any dynamic initialisation and destroyed after all of it, so objects made or
// destroyed by other globals still find it.
inline constinit SlotTable slots{slotGenerations, {}};

}  // namespace detail
}  // namespace engine
