#pragma once
// How much memory this process holds, for long-run checks.
#include <cstdint>
#include <optional>

namespace engine {

// The process's resident set in kilobytes (VmRSS); none where the system does not say.
std::optional<std::int64_t> ResidentMemoryKb();
// The kilobytes of heap the process has allocated and not freed; none where the allocator
// does not say. Unlike the resident set it does not count freed memory the heap keeps.
std::optional<std::int64_t> HeapInUseKb();

}  // namespace engine
