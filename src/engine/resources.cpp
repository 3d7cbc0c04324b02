/*
 * Looks up text, picture sizes and templates by resource path. Text is read from disk on each
 * call, while picture sizes are kept after the first request. Template lookups go through a small
 * table of recent finds before the map.
 */
#include "engine/resources.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<Vec2> ReadPngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // The 24 bytes are the 8-byte signature, 8 bytes of chunk length and type, then 4 each of
    // width and height; a shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), header.begin())) return std::nullopt;
    // PNG integers are big-endian: bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

Result<std::string> Resources::LoadText(const std::string& path) const {
    auto file = locator.Find(path, ".json");
    if (!file) file = locator.Find(path, ".txt");
    if (!file) return Fail("resource not found: \"" + path + "\"");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Fail("cannot read " + file->string());
    return text.str();
}

Vec2 Resources::SpriteSize(const std::string& path) const {
    auto it = spriteSizes.find(path);
    if (it != spriteSizes.end()) return it->second;
    Vec2 size{0, 0};
    if (auto file = locator.Find(path, ".png"))
        if (auto s = ReadPngSize(*file)) size = *s;
    // A miss is remembered as (0, 0) too, so a picture added later under this path goes unnoticed.
    spriteSizes.emplace(path, size);
    return size;
}

void Resources::RegisterTemplate(const std::string& path, Builder builder) {
    const auto slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    name += "(Clone)";
    templates.insert_or_assign(path, Template{std::move(builder), std::move(name)});
}

const Resources::Template* Resources::FindTemplate(const std::string& path) const {
    const auto address = reinterpret_cast<std::uintptr_t>(&path);
    RecentFind& recent = recentFinds[(address / sizeof(std::string)) % recentFinds.size()];
    // The address alone proves nothing, since the string there may have changed, so its text is
    // compared with the key.
    if (recent.asked == &path && *recent.path == path) return recent.found;
    auto it = templates.find(path);
    if (it == templates.end()) return nullptr;
    // Only hits are recorded; a template registered after a miss is still found.
    recent = {&path, &it->first, &it->second};
    return &it->second;
}

}  // namespace engine
