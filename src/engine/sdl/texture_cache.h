#pragma once
// Pictures by resource path, loaded once per renderer. A picture that is missing or cannot
// be decoded is replaced by a magenta placeholder (and logged once), so a bad asset shows
// on screen instead of stopping the game.
#include <string>
#include <unordered_map>

#include "engine/asset_locator.h"
#include "engine/sdl/once_log.h"
#include "engine/sdl/sdl_handles.h"

namespace engine {

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int width = 0, height = 0;
    bool placeholder = false;
};

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, AssetLocator assets);

    // The picture of `resourcePath` (".png"), or the placeholder.
    const CachedTexture& Get(const std::string& resourcePath);

  private:
    CachedTexture Load(const std::string& resourcePath);
    TexturePtr Upload(SDL_Surface* surface);

    SDL_Renderer* renderer;
    AssetLocator assets;
    std::unordered_map<std::string, TexturePtr> owned;
    std::unordered_map<std::string, CachedTexture> byPath;
    TexturePtr placeholderTexture;
    OnceLog log;
};

// Makes `texture` filter linearly and blend by its alpha.
void UseLinearBlending(SDL_Texture* texture);

}  // namespace engine
