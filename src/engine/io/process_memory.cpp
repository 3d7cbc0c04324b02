/*
 * Gives two memory figures on demand, the resident set from Linux's /proc text and the heap in use
 * from glibc's counters.
 */
#include "engine/io/process_memory.h"

#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

std::optional<std::int64_t> ResidentMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::int64_t kilobytes = 0;
            if (status >> kilobytes) return kilobytes;
            return std::nullopt;
        }
        status.ignore(1 << 16, '\n');
    }
    return std::nullopt;
}

std::optional<std::int64_t> HeapInUseKb() {
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts blocks it maps directly apart, in hblkhd, so both are summed; the division
    // rounds down.
    return static_cast<std::int64_t>((heap.uordblks + heap.hblkhd) / 1024);
#else
    return std::nullopt;
#endif
}

}  // namespace engine
