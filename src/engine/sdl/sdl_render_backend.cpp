/*
 * Turns a render list into SDL draw calls, on a window or on a memory surface. The two factories
 * differ only in what they build; both hand their handles to the private constructor, which adds
 * the texture cache and text renderer on top of the SDL renderer. Present draws the commands in
 * list order, each setting its own clip first, then shows the result. Captures copy the surface
 * offscreen, but in a window they redraw the list saved by Present, so both need an earlier
 * Present.
 */
#include "engine/sdl/sdl_render_backend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sdl/sdl_color.h"

namespace engine {

namespace {

SDL_FRect ToSdl(const RectF& r) {
    return {r.x, r.y, r.w, r.h};
}

// A failed query counts as not software.
bool RendererIsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Merges several lambdas into one visitor for std::visit, which picks the overload by the
// command's type. A command type without a matching lambda fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

WindowSize FitWindow(WindowSize asked, WindowSize usable) {
    constexpr double kRoom = 0.92;  // of the usable area, for the window's frame
    // Sizes that are zero or negative come back unchanged, which also keeps the divisions below
    // away from zero.
    if (asked.width <= 0 || asked.height <= 0 || usable.width <= 0 || usable.height <= 0) return asked;
    // The tighter side decides, and 1.0 keeps a small window from growing. Asking 720x1280 on a
    // usable 1920x1040 gives min(1, 2.45, 0.7475), so the window becomes 538x957.
    const double scale =
        std::min({1.0, kRoom * usable.width / asked.width, kRoom * usable.height / asked.height});
    // A very long, thin request could round its short side to 0, so at least one unit is kept.
    return {std::max(1, static_cast<int>(std::lround(asked.width * scale))),
            std::max(1, static_cast<int>(std::lround(asked.height * scale)))};
}

Result<std::unique_ptr<SdlRenderBackend>> SdlRenderBackend::CreateWindowed(AssetLocator assets,
                                                                           const WindowOptions& options) {
    // Held by pointer because SdlSubsystem can be neither copied nor moved, yet must pass to the
    // backend. On an early return the locals unwind in reverse: renderer, window, then video.
    auto video = std::make_unique<SdlSubsystem>(SDL_INIT_VIDEO);
    if (!video->ok()) return Fail(std::string("no display for a window: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that shows nothing: a window nobody sees is
    // refused, unless SDL_VIDEODRIVER asked for that driver.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr)
        return Fail("no display for a window (SDL found none and chose its " + driver +
                    " driver, which shows nothing)");
    SDL_Rect usable{};
    WindowSize size{options.width, options.height};
    // If the display's bounds cannot be read, the requested size is used as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitWindow(size, {usable.w, usable.h});
    // With high DPI allowed, the renderer may have more pixels than the window has units;
    // PixelsPerWindowUnit gives the ratio.
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.width, size.height, flags));
    if (!window) return Fail(std::string("the window cannot be created: ") + SDL_GetError());
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
    if (!renderer) {
        Log("no accelerated renderer ({}), drawing in software", SDL_GetError());
        // The fallback is requested without the vsync flag.
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) return Fail(std::string("no renderer for the window: ") + SDL_GetError());
    // Plain `new`, since make_unique cannot reach the private constructor.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(
        std::move(video), std::move(window), nullptr, std::move(renderer), std::move(assets)));
}

Result<std::unique_ptr<SdlRenderBackend>> SdlRenderBackend::CreateOffscreen(AssetLocator assets, int width,
                                                                            int height) {
    if (width <= 0 || height <= 0) return Fail("offscreen frame size must be positive");
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) return Fail(std::string("offscreen frame cannot be allocated: ") + SDL_GetError());
    // The renderer draws straight into the surface's memory, so the surface must outlive it.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) return Fail(std::string("software renderer cannot start: ") + SDL_GetError());
    return std::unique_ptr<SdlRenderBackend>(
        new SdlRenderBackend(nullptr, nullptr, std::move(target), std::move(renderer), std::move(assets)));
}

// The parameter `renderer` is already moved from when the caches are built, hence
// `this->renderer`. This relies on the member being declared before `textures`, `text` and
// `software`.
SdlRenderBackend::SdlRenderBackend(std::unique_ptr<SdlSubsystem> video, WindowPtr window, SurfacePtr target,
                                   RendererPtr renderer, AssetLocator assets)
    : video(std::move(video)),
      window(std::move(window)),
      target(std::move(target)),
      renderer(std::move(renderer)),
      textures(std::make_unique<TextureCache>(this->renderer.get(), std::move(assets))),
      text(std::make_unique<TextRenderer>(this->renderer.get())),
      software(RendererIsSoftware(this->renderer.get())) {
    // Lets filled rectangles with alpha below 1 mix with what lies under them; textures carry
    // their own blend mode.
    SDL_SetRenderDrawBlendMode(this->renderer.get(), SDL_BLENDMODE_BLEND);
}

// After this body the remaining handles go in reverse declaration order: surface, window, then the
// video subsystem.
SdlRenderBackend::~SdlRenderBackend() {
    // Textures belong to the renderer and go first.
    text.reset();
    textures.reset();
    renderer.reset();
}

// Asked from SDL on each call, because a resizable window can change its output size between
// frames.
int SdlRenderBackend::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    return w;
}

int SdlRenderBackend::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer.get(), &w, &h);
    return h;
}

// A 360x640 window with a 720x1280 output gives {2, 2}. Offscreen, or when the window reports no
// area, the factor is 1, which avoids dividing by zero.
Vec2 SdlRenderBackend::PixelsPerWindowUnit() const {
    if (!window) return {1, 1};
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window.get(), &windowW, &windowH);
    if (windowW <= 0 || windowH <= 0) return {1, 1};
    return {static_cast<float>(Width()) / static_cast<float>(windowW),
            static_cast<float>(Height()) / static_cast<float>(windowH)};
}

void SdlRenderBackend::Present(const RenderList& list) {
    Draw(list);
    SDL_RenderPresent(renderer.get());
    presented = true;
    // Only a window needs the copy; offscreen, the surface itself still holds the frame.
    if (window) lastFrame = list;
}

void SdlRenderBackend::Draw(const RenderList& list) {
    const Color& c = list.clearColor;
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SDL_SetRenderDrawColor(renderer.get(), ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(renderer.get());
    // Later commands paint over earlier ones, so list order is the depth order.
    for (const DrawCommand& command : list.commands) {
        std::visit(Overloaded{[&](const DrawSprite& s) { DrawSpriteCommand(s); },
                              [&](const DrawRect& r) { DrawRectCommand(r); },
                              [&](const DrawText& t) {
                                  // The text renderer leaves clipping to its caller; without this
                                  // the label would inherit the previous command's clip.
                                  SetClip(t.clip);
                                  text->Draw(t);
                              }},
                   command);
    }
    // Keeps the last command's clip from staying on the renderer after the frame.
    SDL_RenderSetClipRect(renderer.get(), nullptr);
}

void SdlRenderBackend::SetClip(const std::optional<RectF>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer.get(), nullptr);
        return;
    }
    // Whole pixels covered by the clip rectangle; an empty clip hides everything.
    const int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
    // Edges are rounded rather than the width, so touching clips share a border. From x 10.4 with
    // width 10.3 the span is 10 to 21, and a neighbour starting at 20.7 begins at 21.
    const int x1 = static_cast<int>(std::lround(clip->x + clip->w));
    const int y1 = static_cast<int>(std::lround(clip->y + clip->h));
    const SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer.get(), &rect);
}

void SdlRenderBackend::DrawSpriteCommand(const DrawSprite& sprite) {
    const CachedTexture& picture = textures->Get(sprite.texture);
    if (!picture.texture) return;
    SetClip(sprite.clip);
    // The placeholder is drawn whole and untinted so it stays visible.
    const Color tint = picture.placeholder ? Color::White() : sprite.tint;
    // Colour and alpha are stored on the cached texture, which other sprites share, so they are
    // set for each draw, even for white.
    SDL_SetTextureColorMod(picture.texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(picture.texture, ToByte(tint.a));
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // `uv` is in fractions of the picture: on a 64 pixel wide texture, x 0.25 and w 0.5 select 32
    // pixels starting at 16.
    const SDL_Rect source{
        static_cast<int>(std::lround(sprite.uv.x * w)), static_cast<int>(std::lround(sprite.uv.y * h)),
        static_cast<int>(std::lround(sprite.uv.w * w)), static_cast<int>(std::lround(sprite.uv.h * h))};
    const SDL_Rect* sourcePart = picture.placeholder ? nullptr : &source;
    if (sourcePart && (source.w <= 0 || source.h <= 0)) return;  // an empty fill draws nothing
    // The destination keeps its fractions, unlike the source. The null centre in the call below
    // turns the picture about the middle of this rectangle.
    const SDL_FRect dest = ToSdl(sprite.dest);
    // SDL turns clockwise on screen; our angles turn counter-clockwise.
    SDL_RenderCopyExF(renderer.get(), picture.texture, sourcePart, &dest, -sprite.rotation, nullptr,
                      SDL_FLIP_NONE);
}

void SdlRenderBackend::DrawRectCommand(const DrawRect& rect) {
    SetClip(rect.clip);
    const Color& c = rect.color;
    SDL_SetRenderDrawColor(renderer.get(), ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const SDL_FRect area = ToSdl(rect.rect);
    SDL_RenderFillRectF(renderer.get(), &area);
}

Result<SurfacePtr> SdlRenderBackend::CaptureFrame() {
    if (!presented) return Fail("no frame has been presented yet");
    if (target) {
        // Carries out any draw calls SDL still has queued, so the surface is complete before it is
        // copied.
        SDL_RenderFlush(renderer.get());
        // The result is a separate surface, which later frames do not alter.
        SurfacePtr copy(SDL_ConvertSurfaceFormat(target.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!copy) return Fail(std::string("frame cannot be copied: ") + SDL_GetError());
        return copy;
    }
    // A presented back buffer is undefined, so draw the last frame again and read it
    // before it is shown.
    Draw(lastFrame);
    // Uses the current output size, which may differ from the one at the last Present if the
    // window was resized since.
    SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGBA32));
    if (!copy) return Fail(std::string("frame cannot be allocated: ") + SDL_GetError());
    // The surface's pitch is passed because its rows may be longer than width times 4 bytes.
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, copy->pixels, copy->pitch) != 0)
        return Fail(std::string("frame cannot be read back: ") + SDL_GetError());
    return copy;
}

// In a window this leaves the redrawn frame in the back buffer without showing it; the next
// Present clears and draws over it.
Status SdlRenderBackend::Screenshot(const std::string& pngPath) {
    auto frame = CaptureFrame();
    if (!frame) return Fail(frame.error());
    if (IMG_SavePNG(frame->get(), pngPath.c_str()) != 0)
        return Fail("screenshot " + pngPath + " cannot be written: " + IMG_GetError());
    return Ok{};
}

}  // namespace engine
