// Any bytes as a stored date-time text: a date-time or a clear error, never a crash; what
// reads is written back in the one form and reads again as the same instant.
#include "engine/date_time.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = engine::ParseDateTime(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    if (parsed->ticks < 0 || parsed->ticks > engine::DateTime::kMaxTicks) __builtin_trap();
    auto again = engine::ParseDateTime(engine::FormatDateTime(*parsed));
    if (!again || again->ticks != parsed->ticks || again->offsetSeconds != parsed->offsetSeconds)
        __builtin_trap();
    return 0;
}
