/*
 * Turns a resource path into the first matching file among the asset folders, after turning down
 * paths that are not plainly relative.
 */
#include "engine/asset_locator.h"

namespace engine {

namespace {
bool IsSafeRelative(const std::filesystem::path& p) {
    // On Windows "C:art" counts as relative yet has a root name, and joining it could drop the
    // asset folder.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::optional<std::filesystem::path> AssetLocator::Find(const std::string& resourcePath,
                                                        const std::string& extension) const {
    std::filesystem::path relative(resourcePath + extension);
    if (!IsSafeRelative(relative)) return std::nullopt;
    for (const auto& root : roots) {
        std::error_code ec;
        auto candidate = root / relative;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
