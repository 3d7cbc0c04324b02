#pragma once
// UTF-8 text through SDL_ttf with a CJK-capable system font. Each distinct label
// (text, size, colours, style) is rasterised once and kept in a least-recently-used cache,
// so text drawn every frame costs one texture copy.
#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/render_list.h"
#include "engine/sdl/font_finder.h"
#include "engine/sdl/once_log.h"
#include "engine/sdl/sdl_handles.h"

namespace engine {

class TextRenderer {
  public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit TextRenderer(SDL_Renderer* renderer, std::size_t capacity = kDefaultCapacity);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws `text` aligned in its box; the caller sets the clip rectangle.
    void Draw(const DrawText& text);

    std::size_t CachedLabels() const { return lru.size(); }
    // How many labels were rasterised so far (cache misses).
    int RasterisedLabels() const { return rasterised; }

  private:
    struct Label {
        std::string key;
        TexturePtr texture;
        int width = 0, height = 0;
    };
    using FontKey = std::tuple<int, bool, int>;  // pixel size, bold, outline width

    const Label* Find(const DrawText& text);
    std::optional<Label> Rasterise(const DrawText& text, std::string key);
    SurfacePtr RenderLines(const DrawText& text, int size, int outline, Color color);
    TTF_Font* Font(int size, bool bold, int outline);

    SDL_Renderer* renderer;
    std::size_t capacity;
    bool ttfReady = false;
    std::optional<Result<FontFile>> fontFile;  // looked up on first use
    std::map<FontKey, FontPtr> fonts;
    std::list<Label> lru;  // most recently used first
    std::unordered_map<std::string, std::list<Label>::iterator> byKey;
    int rasterised = 0;
    OnceLog log;
};

}  // namespace engine
