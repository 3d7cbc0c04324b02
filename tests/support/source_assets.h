#pragma once
// The committed assets (assets/ of the source tree) as tests and benchmarks read them.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace support {

inline const std::filesystem::path kSourceAssets = PEMMORA_SOURCE_ASSETS;

// The whole text of a file; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of an asset file, e.g. "Levels/12.json".
inline std::string ReadSourceAsset(const std::filesystem::path& relative) {
    return ReadText(kSourceAssets / relative);
}

}  // namespace support
