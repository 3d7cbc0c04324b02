// Any bytes as a line of an automation script: split into words or refused with a clear
// error, never a crash; a comment ends the line and quotes keep what they hold.
#include "engine/script_runner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    auto words = engine::SplitScriptLine(line);
    if (!words) {
        if (words.error().empty()) __builtin_trap();
        return 0;
    }
    std::size_t letters = 0;
    for (const std::string& word : *words) letters += word.size();
    if (letters > line.size()) __builtin_trap();  // a word holds only what the line held
    return 0;
}
