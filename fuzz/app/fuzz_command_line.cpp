// Any bytes as the game's command line (arguments split at NUL bytes): options or a clear
// error, never a crash, and options only within their ranges.
#include "app/app_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const auto environment = [](const char* name) -> const char* {
        return std::string_view(name) == "HOME" ? "/home/player" : nullptr;
    };
    auto options = app::ParseAppOptions(args, environment);
    if (!options) {
        if (options.error().empty()) __builtin_trap();
        return 0;
    }
    if (options->width < 64 || options->width > 8192 || options->height < 64 || options->height > 8192 ||
        (options->level && options->levelFile) || options->dataDir.empty())
        __builtin_trap();
    return 0;
}
