#include "engine/detail/slot_table.h"

namespace engine::detail {

void SlotTable::AddSlot() {
    freeSlots.push_back(0);
    freeSlots[freeCount++] = static_cast<std::uint32_t>(generations.size());
    generations.push_back(0);
}

}  // namespace engine::detail
