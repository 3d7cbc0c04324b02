#pragma once
// Finds a scalable font file through fontconfig, preferring one that covers simplified
// Chinese so names and the game's Chinese texts render.
#include <filesystem>

#include "engine/result.h"

namespace engine {

struct FontFile {
    std::filesystem::path path;
    int faceIndex = 0;  // face inside a collection (.ttc)
    bool coversCjk = false;
};

// The best sans font covering "zh-cn", else any scalable font; an error when the system
// has no scalable font at all.
Result<FontFile> FindCjkFont();

}  // namespace engine
