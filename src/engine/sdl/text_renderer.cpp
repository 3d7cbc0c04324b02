/*
 * Draws labels from cached textures, rasterising one only when its key is new. Draw asks Find for
 * the label; a miss goes through Rasterise, RenderLines and Font, and the result becomes the
 * newest entry. The list owns the labels in order of use while the map holds iterators into it, so
 * both must change together. A failure at any stage returns null and the label is left undrawn.
 */
#include "engine/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/sdl_color.h"
#include "engine/sdl/texture_cache.h"

namespace engine {

namespace {

// A size that rounds to 0 is raised to 1 pixel.
int PixelSize(const DrawText& text) {
    return std::max(1, static_cast<int>(std::lround(text.pixelSize)));
}

// An invisible outline has width 0, which skips the outline pass. Otherwise it is a twelfth of the
// text size: 24 gives 2, and 5 rounds to 0 but is raised to 1.
int OutlineWidth(const DrawText& text) {
    return text.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(text.pixelSize / 12))) : 0;
}

int WrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::LEFT:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::CENTER:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::RIGHT:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// Everything that changes the rasterised pixels; the fill alpha is applied at draw time.
std::string LabelKey(const DrawText& text) {
    SDL_Color fill = ToSdlColor(text.color);
    SDL_Color outline = ToSdlColor(text.outline);
    std::string key = text.utf8;
    // The separator keeps text and numbers apart: otherwise "A1" at size 2 and "A" at size 12
    // would begin with the same characters.
    key += '\x1f';
    // Horizontal alignment is included because it shifts the lines inside the texture; vertical
    // alignment only moves the finished texture.
    for (int v : {PixelSize(text), int(text.bold), int(text.align), int(fill.r), int(fill.g), int(fill.b),
                  int(outline.r), int(outline.g), int(outline.b), int(outline.a)}) {
        key += std::to_string(v);
        key += ',';
    }
    return key;
}

// In a box at 10 that is 100 wide, a size of 40 starts at 10, 40 or 70. Draw casts its alignment
// enums to `where`, so their order matters. Flooring puts the texture on whole pixels, where
// linear filtering does not blur it.
float Aligned(float start, float boxSize, float size, int where) {
    // where: 0 = start, 1 = centre, 2 = end
    return std::floor(start + (boxSize - size) * 0.5f * static_cast<float>(where));
}

}  // namespace

// A capacity of at least 1 ensures that Find never evicts the label it is about to return.
TextRenderer::TextRenderer(SDL_Renderer* renderer, std::size_t capacity)
    : renderer(renderer), capacity(std::max<std::size_t>(1, capacity)) {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) log.Warn("ttf", std::string("SDL_ttf cannot start, text is not drawn: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    byKey.clear();
    lru.clear();
    // Fonts must be closed before TTF_Quit; left to the member destructors, they would be closed
    // after it.
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

void TextRenderer::Draw(const DrawText& text) {
    if (text.utf8.empty() || text.color.a <= 0) return;
    const Label* label = Find(text);
    if (!label) return;
    const float w = static_cast<float>(label->width), h = static_cast<float>(label->height);
    const SDL_FRect dest{Aligned(text.box.x, text.box.w, w, static_cast<int>(text.align)),
                         Aligned(text.box.y, text.box.h, h, static_cast<int>(text.valign)), w, h};
    // The texture holds an opaque fill, so a fade reuses it with a new alpha, which also scales
    // the outline.
    SDL_SetTextureAlphaMod(label->texture.get(), ToByte(text.color.a));
    SDL_RenderCopyF(renderer, label->texture.get(), nullptr, &dest);
}

const TextRenderer::Label* TextRenderer::Find(const DrawText& text) {
    std::string key = LabelKey(text);
    if (auto it = byKey.find(key); it != byKey.end()) {
        // Splicing relinks the node without moving the label, so the iterator stored in byKey
        // stays valid.
        lru.splice(lru.begin(), lru, it->second);
        return &*it->second;
    }
    auto label = Rasterise(text, key);
    // Failures are not cached, so the next Draw of this label tries again.
    if (!label) return nullptr;
    lru.push_front(std::move(*label));
    byKey[key] = lru.begin();
    if (lru.size() > capacity) {
        // The map entry goes first because its key is read from the node that pop_back destroys.
        // One insertion exceeds the capacity by at most one, so one eviction is enough.
        byKey.erase(lru.back().key);
        lru.pop_back();
    }
    return &lru.front();
}

std::optional<TextRenderer::Label> TextRenderer::Rasterise(const DrawText& text, std::string key) {
    const int size = PixelSize(text);
    const int outline = OutlineWidth(text);
    SurfacePtr fill = RenderLines(text, size, 0, text.color);
    if (!fill) return std::nullopt;
    if (outline > 0) {
        // The outlined glyphs are `outline` pixels larger on every side; the fill goes on top.
        SurfacePtr ring = RenderLines(text, size, outline, text.outline);
        if (!ring) return std::nullopt;
        // With blending, the fill's transparent pixels let the outline show through instead of
        // erasing it.
        SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
        SDL_Rect at{outline, outline, fill->w, fill->h};
        SDL_BlitSurface(fill.get(), nullptr, ring.get(), &at);
        fill = std::move(ring);
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, fill.get()));
    if (!texture) {
        log.Warn("upload", std::string("text texture cannot be created: ") + SDL_GetError());
        return std::nullopt;
    }
    UseLinearBlending(texture.get());
    ++rasterised;
    return Label{std::move(key), std::move(texture), fill->w, fill->h};
}

SurfacePtr TextRenderer::RenderLines(const DrawText& text, int size, int outline, Color color) {
    TTF_Font* font = Font(size, text.bold, outline);
    if (!font) return nullptr;
    // Alignment is stored in the font, which labels share, so it is set before each rendering.
    TTF_SetFontWrappedAlign(font, WrappedAlign(text.align));
    // Wrap length 0: lines break only at '\n'; a long line overflows its box.
    SDL_Color opaque = ToSdlColor(color);
    // Width 0 means the fill pass: its alpha is applied in Draw and would count twice if baked in
    // here. The outline keeps its own.
    if (outline == 0) opaque.a = 255;
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.utf8.c_str(), opaque, 0));
    if (!surface) {
        log.Warn("render:" + text.utf8, "text \"" + text.utf8 + "\" cannot be rendered: " + TTF_GetError());
        return nullptr;
    }
    return surface;
}

TTF_Font* TextRenderer::Font(int size, bool bold, int outline) {
    if (!ttfReady) return nullptr;
    if (!fontFile) {
        // The result is kept even when it is an error, so the search runs once per renderer.
        fontFile = FindCjkFont();
        if (!fontFile->ok())
            log.Warn("font", "no font for text, labels are not drawn: " + fontFile->error());
        else if (!fontFile->value().coversCjk)
            log.Warn("font", "no Chinese font found, using " + fontFile->value().path.string() +
                                 "; install fonts-wqy-microhei");
    }
    if (!fontFile->ok()) return nullptr;

    const FontKey key{size, bold, outline};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    const FontFile& file = fontFile->value();
    FontPtr font(TTF_OpenFontIndex(file.path.c_str(), size, file.faceIndex));
    if (!font) {
        log.Warn("open:" + std::to_string(size),
                 "font " + file.path.string() + " cannot be opened: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontStyle(font.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(font.get(), outline);
    // Fonts are never evicted and map nodes do not move, so the returned pointer stays valid until
    // the destructor.
    return fonts.emplace(key, std::move(font)).first->second.get();
}

}  // namespace engine
