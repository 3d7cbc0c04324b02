// Any bytes as configure.json: settings or a clear error, never a crash.
#include "board/configure.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto settings = board::Configure::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (settings && (settings->swapTime <= 0 || settings->dailyRewards.empty())) __builtin_trap();
    return 0;
}
