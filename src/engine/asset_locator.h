#pragma once
// Finds the file behind a resource path: "Prefabs/Cookies/blue" + ".png" is looked up in
// each asset folder in turn (generated art first, then committed data).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetLocator {
public:
    AssetLocator() = default;
    explicit AssetLocator(std::vector<std::filesystem::path> roots) : roots(std::move(roots)) {}

    // The file of `resourcePath` with `extension` (".png", ".json", ".wav"), if one exists.
    // Paths that try to leave the asset folders ("..", absolute) are never resolved.
    std::optional<std::filesystem::path> Find(const std::string& resourcePath, const std::string& extension) const;

    const std::vector<std::filesystem::path>& Roots() const { return roots; }
    void AddRoot(std::filesystem::path root) { roots.push_back(std::move(root)); }

private:
    std::vector<std::filesystem::path> roots;
};

}  // namespace engine
