// Any bytes as cookie.dat: parsed into a store or refused, and a parsed store writes back
// into a file that parses to the same values.
#include "board/game_data.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto store = board::GameData::ParseFile(bytes);
    if (store) {
        auto again = board::GameData::ParseFile(board::GameData::EncodeFile(store->PrepareGameData()));
        if (!again || again->PrepareGameData() != store->PrepareGameData()) __builtin_trap();
    }
    return 0;
}
