#pragma once
// Resources by path: text files (level files, data), picture sizes, and templates —
// registered factories that build an object tree, instantiated by path.
#include <array>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/asset_locator.h"
#include "engine/math.h"
#include "engine/result.h"

namespace engine {

class GameObject;

class Resources {
public:
    using Builder = std::function<void(GameObject& root)>;
    struct Template {
        Builder build;
        std::string instanceName;  // the path's last part with "(Clone)" appended
    };

    explicit Resources(AssetLocator locator = {}) : locator(std::move(locator)) {}
    // The memory of recent finds points into this instance's own table.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The text of "<path>.json" (or "<path>.txt") from the asset folders.
    Result<std::string> LoadText(const std::string& path) const;
    // Natural size in pixels of the picture "<path>.png"; (0, 0) when there is none.
    Vec2 SpriteSize(const std::string& path) const;
    bool HasSprite(const std::string& path) const { return SpriteSize(path).x > 0; }

    // From now on `texture` is drawn from the picture at `replacement` (a low-resolution
    // variant, say); layout sizes still come from the original picture.
    void ReplaceTexture(const std::string& texture, const std::string& replacement) {
        replacedTextures[texture] = replacement;
    }
    const std::string& TexturePath(const std::string& texture) const {
        auto it = replacedTextures.find(texture);
        return it == replacedTextures.end() ? texture : it->second;
    }

    void RegisterTemplate(const std::string& path, Builder builder);
    // Stays valid while the template is registered, whatever else is registered later.
    const Template* FindTemplate(const std::string& path) const;

    const AssetLocator& assets() const { return locator; }
    AssetLocator& assets() { return locator; }

private:
    AssetLocator locator;
    std::unordered_map<std::string, Template> templates;  // entries stay put: they are never erased
    // Templates are mostly asked for by the same long-lived path strings (a table of piece
    // paths): the last find for each string's address, used while its text still matches.
    struct RecentFind {
        const std::string* asked = nullptr;
        const std::string* path = nullptr;  // the key of the entry found
        const Template* found = nullptr;
    };
    mutable std::array<RecentFind, 64> recentFinds{};
    mutable std::unordered_map<std::string, Vec2> spriteSizes;
    std::unordered_map<std::string, std::string> replacedTextures;
};

// Reads the width and height from a PNG file's header; nullopt if it is not a PNG.
std::optional<Vec2> ReadPngSize(const std::filesystem::path& file);

}  // namespace engine
