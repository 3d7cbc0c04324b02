#pragma once
// An effect's animation as its description "<effect path>.json" gives it:
// {"frames": N, "fps": F}.
#include "engine/result.h"

#include <string_view>

namespace board {

struct EffectFrames {
    static constexpr int kMaxFrames = 1024;
    static constexpr int kMaxFps = 240;
    int count = 0;  // 0: a still picture
    float fps = 0;
};

// The frames of a description, or what is wrong with it.
engine::Result<EffectFrames> ParseEffectFrames(std::string_view text);

}  // namespace board
