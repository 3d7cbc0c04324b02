// Any bytes as a level file: the parser must answer with a level or an error, never crash.
#include "board/level_loader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto level = board::LevelLoader::ParseLevel(text, "fuzz.json");
    if (level) {
        // A parsed level is internally consistent: one entry per cell in every layer.
        const auto cells = static_cast<std::size_t>(level->column * level->row);
        if (level->tileLayerData.size() != cells || level->itemLayerData.size() != cells ||
            level->waffleLayerData.size() != cells || level->cageLayerData.size() != cells ||
            level->usingCookies.size() != level->cookieWeight.size() ||
            board::LevelLoader::BagSize(level->cookieWeight) <= 0) {
            __builtin_trap();
        }
    }
    return 0;
}
