// Any bytes as an effect's description ("<effect>.json"): its frames within their bounds or
// a clear error, never a crash.
#include "board/effect_frames.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto frames = board::ParseEffectFrames(std::string_view(reinterpret_cast<const char*>(data), size));
    if (frames && (frames->count < 1 || frames->count > board::EffectFrames::kMaxFrames ||
                   !(frames->fps > 0) || frames->fps > board::EffectFrames::kMaxFps))
        __builtin_trap();
    if (!frames && frames.error().empty()) __builtin_trap();
    return 0;
}
