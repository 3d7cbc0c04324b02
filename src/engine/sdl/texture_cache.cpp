/*
 * Loads pictures on first request and answers later requests from a map. The constructor makes the
 * placeholder first, because Load copies its raw pointer into the entries of failed pictures.
 * Ownership stays in separate handles, so entries are plain views that must not outlive the cache.
 */
#include "engine/sdl/texture_cache.h"

#include <SDL_image.h>

namespace engine {

namespace {
constexpr SDL_Color kPlaceholderColor = {255, 0, 255, 255};
}

void UseLinearBlending(SDL_Texture* texture) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

TextureCache::TextureCache(SDL_Renderer* renderer, AssetLocator assets)
    : renderer(renderer), assets(std::move(assets)) {
    // One pixel is enough, since it can be stretched over any area. If this fails, failed pictures
    // get a null texture.
    SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (pixel) {
        SDL_FillRect(pixel.get(), nullptr,
                     SDL_MapRGBA(pixel->format, kPlaceholderColor.r, kPlaceholderColor.g, kPlaceholderColor.b,
                                 kPlaceholderColor.a));
        placeholderTexture = Upload(pixel.get());
    }
}

const CachedTexture& TextureCache::Get(const std::string& resourcePath) {
    auto it = byPath.find(resourcePath);
    // Failed loads are stored too, so a missing file is not searched for again. References to
    // entries survive later insertions.
    if (it == byPath.end()) it = byPath.emplace(resourcePath, Load(resourcePath)).first;
    return it->second;
}

CachedTexture TextureCache::Load(const std::string& resourcePath) {
    const CachedTexture placeholder{placeholderTexture.get(), 1, 1, true};
    auto file = assets.Find(resourcePath, ".png");
    if (!file) {
        log.Warn(resourcePath, "picture not found: " + resourcePath + ".png");
        return placeholder;
    }
    SurfacePtr surface(IMG_Load(file->c_str()));
    if (!surface) {
        log.Warn(resourcePath, "picture " + file->string() + " cannot be read: " + IMG_GetError());
        return placeholder;
    }
    TexturePtr texture = Upload(surface.get());
    if (!texture) {
        log.Warn(resourcePath, "picture " + file->string() + " cannot be uploaded: " + SDL_GetError());
        return placeholder;
    }
    // The raw pointer is taken before the handle moves into `owned`; moving the handle leaves the
    // texture where it is.
    CachedTexture entry{texture.get(), surface->w, surface->h, false};
    owned[resourcePath] = std::move(texture);
    return entry;
}

TexturePtr TextureCache::Upload(SDL_Surface* surface) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) UseLinearBlending(texture.get());
    return texture;
}

}  // namespace engine
